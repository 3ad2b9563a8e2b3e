// A recursion deep enough that the value stack grows across several of its
// memory blocks and shrinks back: strings passed down and returned survive.
function Chain(const S: String; Depth: Integer): String;
var
  Local: String;
begin
  Local := S + 'x';
  if Depth = 0 then
    Result := Local
  else
    Result := Chain(Copy(Local, 2, 3), Depth - 1) + IntToStr(Depth mod 10);
end;

var
  R: String;
  I: Integer;
begin
  for I := 1 to 2 do
  begin
    R := Chain('ab', 12000);
    WriteLn(IntToStr(Length(R)) + ' ' + Copy(R, 1, 8) + ' ' + Copy(R, Length(R) - 4, 5));
  end;
end.
