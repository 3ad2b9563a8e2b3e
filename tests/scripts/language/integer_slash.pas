// '/' between two integers divides as integers, also when the result goes into
// a float; with a float operand it is the float division.
var
  I, A, B: Integer;
  X: Extended;
begin
  I := 7 / 2;
  WriteLn(IntToStr(I));
  X := 7 / 2;
  WriteLn(FloatToStr(X));
  A := -7;
  B := 2;
  I := A / B;
  WriteLn(IntToStr(I));
  X := A / B;
  WriteLn(FloatToStr(X));
  X := 7.0 / 2;
  WriteLn(FloatToStr(X));
  X := 7 / 2.0;
  WriteLn(FloatToStr(X));
end.
