// Unary operators stacked and mixed with binary ones; the most negative
// Integer and Int64 negated, divided by -1 and taken mod -1 wrap instead of
// faulting.
var
  A, B, M: Integer;
  L, N: Int64;
  T: Boolean;
  X: Extended;

function BoolText(Value: Boolean): String;
begin
  if Value then Result := 'True' else Result := 'False';
end;

begin
  A := 5;
  B := - -A;
  WriteLn(IntToStr(B) + ' ' + IntToStr(+A) + ' ' + IntToStr(-(-A)) + ' ' + IntToStr(- A - A));
  T := not not True;
  WriteLn(BoolText(T) + ' ' + BoolText(not (A > 3)) + ' ' + BoolText(not A > 3));
  X := -2.5;
  WriteLn(FloatToStr(-X) + ' ' + FloatToStr(- X * 2) + ' ' + FloatToStr(-X - 1));
  A := -2147483647 - 1;
  M := -1;
  WriteLn(IntToStr(-A) + ' ' + IntToStr(A div M) + ' ' + IntToStr(A mod M));
  L := -9223372036854775807 - 1;
  N := -1;
  WriteLn(IntToStr(-L) + ' ' + IntToStr(L div N) + ' ' + IntToStr(L mod N));
  WriteLn(IntToStr((-2147483647 - 1) div -1));
end.
