// Constants computed while compiling follow the run-time rules: integer
// division for "/" between integers, character codes, Boolean logic.
const
  Half = 7 / 2;
  Text = 'a' + #66 + 'c';
  NotTrue = not True;
  Real1 = 2.5 * 2;
  M = 10 mod 3;
  Sh = 1 shl 10;
  Neg = -(-5);
  Letter = Chr(65);
  Code = Ord('a');
  Both = (3 > 2) and (2 > 1);
  Big = Sh * Sh * Sh;
  Mixed = Sh + 0.5;
function BoolText(Value: Boolean): String;
begin
  if Value then Result := 'True' else Result := 'False';
end;
begin
  WriteLn(IntToStr(Half) + ' ' + Text + ' ' + BoolText(NotTrue) + ' ' + FloatToStr(Real1) + ' ' + IntToStr(M) + ' ' + IntToStr(Sh) + ' ' + IntToStr(Neg));
  WriteLn(Letter + ' ' + IntToStr(Code) + ' ' + BoolText(Both) + ' ' + IntToStr(Big) + ' ' + FloatToStr(Mixed));
end.
