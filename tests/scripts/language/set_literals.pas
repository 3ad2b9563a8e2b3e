// A bracket list right of "in" is a set of the left operand's type.
type
  TDay = (Mon, Tue, Wed);
var
  B: Byte;
  C: Char;
  D: TDay;
  Line: String;
  I: Integer;
begin
  Line := '';
  for I := 0 to 6 do
  begin
    B := I;
    if B in [1, 3, 5] then
      Line := Line + IntToStr(B);
  end;
  WriteLn(Line);
  Line := '';
  for I := 1 to 6 do
  begin
    C := Copy('abcdef', I, 1)[1];
    if C in ['a', 'e', 'f'] then
      Line := Line + C;
    if not (C in ['a', 'b', 'c']) then
      Line := Line + '-';
  end;
  WriteLn(Line);
  D := Tue;
  if D in [Mon, Tue] then
    WriteLn('early');
  if not (D in [Wed]) then
    WriteLn('not Wed');
end.
