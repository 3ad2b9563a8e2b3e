// A bracket list builds a dynamic array where one is expected: in an
// assignment and as an argument.
type
  TInts = array of Integer;
var
  A: TInts;
  S: array of String;

function Sum(const X: TInts): Integer;
var
  K: Integer;
begin
  Result := 0;
  for K := 0 to High(X) do
    Result := Result + X[K];
end;

begin
  A := [3, 1, 4];
  WriteLn(IntToStr(Length(A)) + ' ' + IntToStr(A[0]) + IntToStr(A[1]) + IntToStr(A[2]));
  WriteLn(IntToStr(Sum([10, 20, 30, 40])));
  S := ['x', 'yz'];
  WriteLn(S[0] + S[1] + ' ' + IntToStr(Length(S)));
  A := [];
  WriteLn(IntToStr(Length(A)));
end.
