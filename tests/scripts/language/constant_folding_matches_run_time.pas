// Constant expressions are folded by the compiler, the same operations on
// variables run in the executor: each line shows both results, which must
// agree, for the six comparisons and for not and unary minus.
const
  I1 = 3;
  I2 = -5;
  Big1 = 9000000000;
  Big2 = 9000000001;
  F1 = 2.5;
  F2 = -0.5;
  S1 = 'abc';
  S2 = 'abd';
  W1 = 'x'#$263A;
  W2 = 'x'#$263B;
  B1 = True;
  B2 = False;

function Yn(B: Boolean): String;
begin
  if B then Result := 'T' else Result := 'F';
end;

procedure Show(const What: String; Folded, RunTime: Boolean);
begin
  WriteLn(What + ': ' + Yn(Folded) + ' ' + Yn(RunTime));
end;

procedure ShowInt(const What: String; Folded, RunTime: Int64);
begin
  WriteLn(What + ': ' + IntToStr(Folded) + ' ' + IntToStr(RunTime));
end;

var
  IntA, IntB: Integer;
  BigA, BigB: Int64;
  FloatA, FloatB: Extended;
  StrA, StrB: String;
  WideA, WideB: UnicodeString;
  BoolA, BoolB: Boolean;
  AByte: Byte;
  AShort: ShortInt;
  AWord: Word;
  Lowest: Int64;
begin
  IntA := I1; IntB := I2; BigA := Big1; BigB := Big2; FloatA := F1; FloatB := F2;
  StrA := S1; StrB := S2; WideA := W1; WideB := W2; BoolA := B1; BoolB := B2;
  Show('int >=', I1 >= I2, IntA >= IntB);
  Show('int <=', I1 <= I2, IntA <= IntB);
  Show('int >', I1 > I2, IntA > IntB);
  Show('int <', I1 < I2, IntA < IntB);
  Show('int <>', I1 <> I2, IntA <> IntB);
  Show('int =', I1 = I2, IntA = IntB);
  Show('int >= same', I1 >= 3, IntA >= IntA);
  Show('int > same', I1 > 3, IntA > IntA);
  Show('int = same', I1 = 3, IntA = IntA);
  Show('int64 <', Big1 < Big2, BigA < BigB);
  Show('int64 >=', Big1 >= Big2, BigA >= BigB);
  Show('float >', F1 > F2, FloatA > FloatB);
  Show('float <=', F1 <= F2, FloatA <= FloatB);
  Show('float =', F1 = F1, FloatA = FloatA);
  Show('float < same', F1 < 2.5, FloatA < FloatA);
  Show('string <', S1 < S2, StrA < StrB);
  Show('string >=', S1 >= S2, StrA >= StrB);
  Show('string <>', S1 <> S2, StrA <> StrB);
  Show('string <= same', S1 <= 'abc', StrA <= StrA);
  Show('wide <', W1 < W2, WideA < WideB);
  Show('wide =', W1 = W2, WideA = WideB);
  Show('boolean <>', B1 <> B2, BoolA <> BoolB);
  Show('not boolean', not B1, not BoolA);
  ShowInt('not integer', not I1, not IntA);
  ShowInt('minus integer', -I2, -IntB);
  ShowInt('minus int64', -Big1, -BigA);
  ShowInt('not int64', not Big1, not BigA);
  AByte := 200; AShort := -128; AWord := 1;
  ShowInt('not byte', not Byte(200), not AByte);
  ShowInt('minus shortint', -ShortInt(-128), -AShort);
  ShowInt('not word', not Word(1), not AWord);
  Lowest := -9223372036854775807 - 1;
  ShowInt('minus lowest int64', -(-9223372036854775807 - 1), -Lowest);
end.
