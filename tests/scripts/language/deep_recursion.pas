// Deep recursion and long strings built in loops.
var
  S: String;
  I: Integer;

function Depth(N: Integer): Integer;
begin
  if N = 0 then
    Result := 0
  else
    Result := Depth(N - 1) + 1;
end;

function Sum(N: Integer; Acc: Int64): Int64;
begin
  if N = 0 then
    Result := Acc
  else
    Result := Sum(N - 1, Acc + N);
end;

begin
  WriteLn(IntToStr(Depth(10000)));
  WriteLn(IntToStr(Sum(20000, 0)));
  S := '';
  for I := 1 to 10000 do
    S := S + Chr(Ord('a') + I mod 26);
  WriteLn(IntToStr(Length(S)) + ' ' + Copy(S, 1, 5) + ' ' + Copy(S, 9996, 5));
end.
