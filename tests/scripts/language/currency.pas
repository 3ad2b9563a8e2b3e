// Currency keeps four decimal places exactly.
var
  Cur, Price: Currency;
  X: Extended;
begin
  Cur := 0.1;
  Cur := Cur + 0.2;
  WriteLn(FloatToStr(Cur));
  Cur := 1.0 / 3;
  WriteLn(FloatToStr(Cur));
  Price := 19.99;
  Cur := Price * 3;
  WriteLn(FloatToStr(Cur));
  Cur := Cur - Price;
  X := Cur;
  WriteLn(FloatToStr(X));
  Cur := 0.00006;
  WriteLn(FloatToStr(Cur * 10000));
  Cur := -Price;
  WriteLn(FloatToStr(Cur));
end.
