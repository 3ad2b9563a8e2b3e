// An operation between two integer types is done in the type of its left
// operand (the result wraps there); between an integer and a float it is done
// in the float type. Comparisons compare the values, whatever the kinds, so a
// negative Integer is below every Cardinal.
var
  B: Byte;
  I: Integer;
  L, M: Int64;
  C: Cardinal;
  X: Extended;

function BoolText(Value: Boolean): String;
begin
  if Value then Result := 'True' else Result := 'False';
end;

begin
  B := 200;
  I := B + 100;
  WriteLn(IntToStr(I));
  I := 100 + B;
  WriteLn(IntToStr(I));
  I := 2147483647;
  M := 1;
  L := I + M;
  WriteLn(IntToStr(L));
  L := M + I;
  WriteLn(IntToStr(L));
  I := 3;
  X := I / 2.0;
  WriteLn(FloatToStr(X));
  X := 0.5 + I;
  WriteLn(FloatToStr(X));
  C := 4294967295;
  I := -1;
  WriteLn(BoolText(C = I) + ' ' + BoolText(I < C) + ' ' + BoolText(I = C));
  C := 10;
  WriteLn(BoolText(C > I));
end.
