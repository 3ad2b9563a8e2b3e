// A float division by zero is a run-time error, not an infinite value.
var
  X, Y: Extended;
begin
  X := 1.0;
  Y := 0;
  try
    X := X / Y;
    WriteLn('never: ' + FloatToStr(X));
  except
    if (ExceptionType = ErDivideByZero) or (ExceptionType = ErMathError) then
      WriteLn('caught');
  end;
  X := 10;
  WriteLn(FloatToStr(X / 4));
end.
