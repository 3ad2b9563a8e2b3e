// Enumerations: ordinal values, equality, loops, case and casts between an
// enumeration and integers; Boolean is an enumeration too.
type
  TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun);
var
  D: TDay;
  I: Integer;
  Line: String;

function BoolText(B: Boolean): String;
begin
  if B then Result := 'True' else Result := 'False';
end;

begin
  D := Wed;
  WriteLn(IntToStr(Ord(D)) + ' ' + IntToStr(Ord(Mon)) + ' ' + IntToStr(Ord(Sun)));
  WriteLn(BoolText(D = Wed) + ' ' + BoolText(D <> Wed) + ' ' + BoolText(D = Thu));
  Line := '';
  for D := Mon to Sun do
    Line := Line + IntToStr(Ord(D));
  WriteLn(Line + ' after ' + IntToStr(Ord(D)));
  Line := '';
  for D := Sun downto Fri do
    Line := Line + IntToStr(Ord(D));
  WriteLn(Line);
  D := TDay(4);
  if D = Fri then
    WriteLn('cast to Fri');
  I := Integer(Sat);
  WriteLn(IntToStr(I));
  I := 1;
  D := TDay(I + 1);
  case D of
    Mon, Tue: WriteLn('early');
    Wed: WriteLn('middle');
  else
    WriteLn('late');
  end;
  WriteLn(IntToStr(Ord(True)) + ' ' + IntToStr(Ord(False)) + ' ' + IntToStr(SizeOf(D)));
end.
