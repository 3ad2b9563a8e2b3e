// Round takes ties to the even neighbour; Trunc cuts toward zero; text to
// float and back; a bad text raises an error a handler can take.
var
  X: Extended;
begin
  WriteLn(IntToStr(Round(0.5)) + ' ' + IntToStr(Round(1.5)) + ' ' + IntToStr(Round(-3.5)) + ' ' + IntToStr(Round(-0.4)) + ' ' + IntToStr(Round(1234567.5)));
  WriteLn(IntToStr(Trunc(9.99)) + ' ' + IntToStr(Trunc(-0.5)));
  X := StrToFloat('-12.5e2');
  WriteLn(FloatToStr(X));
  X := StrToFloat('0.25');
  WriteLn(FloatToStr(X * X));
  try
    X := StrToFloat('twelve');
    WriteLn('never');
  except
    WriteLn('bad float caught');
  end;
  X := 1E300;
  WriteLn(FloatToStr(X * 1E100));
end.
