// Comparisons of a signed integer with an unsigned one compare the values
// (not the bits), from either side; unsigned integers compare with floats as
// floats. Comparisons of two values of one kind are as before.
var
  B: Byte;
  W: Word;
  S: ShortInt;
  M: SmallInt;
  I: Integer;
  C, D: Cardinal;
  L: Int64;
  F: Double;
  E: Extended;
  G: Single;
  Y: Currency;

function Check(Name: String; Value: Boolean): String;
begin
  if Value then Result := Name + ' True' else Result := Name + ' False';
end;

begin
  I := -1;
  C := 4000000000;
  WriteLn(Check('-1 < 4000000000', I < C) + ', ' + Check('4000000000 > -1', C > I) + ', ' +
    Check('-1 = 4294967295', I = Cardinal(4294967295)) + ', ' + Check('<>', I <> C));
  WriteLn(Check('literal -1 < Cardinal(4000000000)', -1 < Cardinal(4000000000)) + ', ' +
    Check('Cardinal(4000000000) >= -1', Cardinal(4000000000) >= -1));
  B := 200;
  WriteLn(Check('Byte 200 > Integer -1', B > I) + ', ' + Check('Integer -1 < Byte 200', I < B) + ', ' +
    Check('Byte 200 <= -1', B <= I));
  S := -1;
  W := 65535;
  M := -32768;
  WriteLn(Check('ShortInt -1 < Word 65535', S < W) + ', ' + Check('Word 65535 > ShortInt -1', W > S) + ', ' +
    Check('SmallInt -32768 < Cardinal', M < C) + ', ' + Check('Cardinal > ShortInt', C > S));
  L := -1;
  WriteLn(Check('Cardinal > Int64 -1', C > L) + ', ' + Check('Int64 -1 < Cardinal', L < C));
  L := 4294967296;
  D := 4294967295;
  WriteLn(Check('Cardinal 4294967295 < Int64 4294967296', D < L) + ', ' + Check('Int64 = Cardinal', L = D));

  F := 4000000000.5;
  WriteLn(Check('Cardinal < 4000000000.5', C < F) + ', ' + Check('Cardinal >= Double', C >= F) + ', ' +
    Check('Double > Cardinal', F > C));
  E := 199.5;
  G := 200.0;
  WriteLn(Check('Byte 200 > 199.5', B > E) + ', ' + Check('Byte 200 = Single 200', B = G) + ', ' +
    Check('Word > 1.5', W > 1.5) + ', ' + Check('ShortInt -1 < -0.5', S < -0.5));
  Y := 4000000000.25;
  WriteLn(Check('Cardinal < Currency', C < Y) + ', ' + Check('Byte < Currency', B < Y));

  // one kind on both sides
  D := 3000000000;
  WriteLn(Check('Cardinal 4000000000 > 3000000000', C > D) + ', ' + Check('Integer -1 < 0', I < 0) + ', ' +
    Check('Byte 200 > 100', B > 100));

  // a case selector of one kind, labels of another
  case C of
    0..100: WriteLn('small');
    4000000000: WriteLn('case: four billion');
  else
    WriteLn('other');
  end;
  case I of
    -1: WriteLn('case: minus one');
  else
    WriteLn('other');
  end;
end.
