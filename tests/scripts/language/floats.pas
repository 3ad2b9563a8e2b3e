// Float arithmetic in extended precision and its text form: 15 significant
// digits, no trailing zeros, exponent form only where the value needs it.
var
  X, Y: Extended;
  D: Double;
  S: Single;
  I: Integer;

function BoolText(B: Boolean): String;
begin
  if B then Result := 'True' else Result := 'False';
end;

begin
  X := 3.0;
  WriteLn(FloatToStr(X));
  WriteLn(FloatToStr(2.5) + ' ' + FloatToStr(0.1) + ' ' + FloatToStr(-0.5) + ' ' + FloatToStr(0));
  X := 1;
  Y := 3;
  WriteLn(FloatToStr(X / Y));
  X := 2;
  WriteLn(FloatToStr(X / Y));
  WriteLn(FloatToStr(123456.789));
  WriteLn(FloatToStr(1E20) + ' ' + FloatToStr(1.5E-7));
  WriteLn(FloatToStr(123456789012345678.0));
  X := 0.1;
  Y := 0.2;
  WriteLn(FloatToStr(X + Y));
  X := 10;
  WriteLn(FloatToStr(X / 4));
  I := 5;
  X := I;
  WriteLn(FloatToStr(X * 1.5));
  X := -X;
  WriteLn(FloatToStr(X));
  D := 0.1;
  WriteLn(FloatToStr(D));
  S := 0.1;
  WriteLn(FloatToStr(S));
  S := 0.5;
  WriteLn(FloatToStr(S));

  WriteLn(IntToStr(Round(2.5)) + ' ' + IntToStr(Round(3.5)) + ' ' + IntToStr(Round(-2.5)) + ' ' + IntToStr(Round(2.6)) + ' ' + IntToStr(Round(-2.6)));
  WriteLn(IntToStr(Trunc(2.7)) + ' ' + IntToStr(Trunc(-2.7)));
  WriteLn(FloatToStr(Int(-2.7)) + ' ' + FloatToStr(Abs(-3.25)) + ' ' + FloatToStr(Sqrt(16)) + ' ' + FloatToStr(Sqrt(2)));
  WriteLn(FloatToStr(Pi));
  WriteLn(FloatToStr(StrToFloat('2.75') * 2));
  WriteLn(FloatToStr(Sin(0)) + ' ' + FloatToStr(Cos(0)));
  X := 0.5;
  Y := 0.75;
  WriteLn(BoolText(X < Y) + ' ' + BoolText(X = 0.5) + ' ' + BoolText(Y >= 1));
end.
