// Real literals: a trailing point, exponents with and without sign.
var X: Extended;
begin
  X := 2.;
  WriteLn(FloatToStr(X) + ' ' + FloatToStr(1e5) + ' ' + FloatToStr(1.5E-3) + ' ' + FloatToStr(1E+2));
end.
