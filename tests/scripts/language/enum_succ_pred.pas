// Succ and Pred step an enumeration (and Boolean) by one.
type
  TDay = (Mon, Tue, Wed, Thu);
var
  D: TDay;
  B: Boolean;
begin
  D := Tue;
  WriteLn(IntToStr(Ord(Succ(D))) + ' ' + IntToStr(Ord(Pred(D))));
  D := Succ(Succ(Mon));
  WriteLn(IntToStr(Ord(D)));
  B := Succ(False);
  if B and not Pred(True) then
    WriteLn('Boolean steps');
  WriteLn(IntToStr(Succ(41)) + ' ' + IntToStr(Pred(-9)));
end.
