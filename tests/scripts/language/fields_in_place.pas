// Characters of strings held in fields and elements are read and written in
// place (a copied record gets its own string when changed, but shares its
// dynamic array); set fields take Include/Exclude and set operators.
type
  TDay = (Mon, Tue, Wed);
  TRec = record
    Name: String;
    Days: set of TDay;
    Words: array of String;
  end;
var
  R: TRec;
  Recs: array of TRec;
  Names: array[1..2] of String;
  I: Integer;
  C: Char;
begin
  R.Name := 'abc';
  R.Name[1] := 'X';
  SetLength(R.Words, 2);
  R.Words[1] := 'word';
  R.Words[1][1] := 'W';
  C := R.Words[1][4];
  Names[2] := 'xyz';
  I := 2;
  Names[I][I] := 'Y';
  WriteLn(R.Name + ' ' + R.Words[1] + ' ' + C + ' ' + Names[2] + ' ' + IntToStr(Length(R.Words[1])));
  R.Days := [Mon];
  R.Days := R.Days + [Wed];
  Include(R.Days, Tue);
  Exclude(R.Days, Mon);
  if (Tue in R.Days) and (Wed in R.Days) and not (Mon in R.Days) then
    WriteLn('set field ok');
  SetLength(Recs, 2);
  Recs[1] := R;
  Recs[1].Name[2] := 'Q';
  Recs[1].Words[0] := 'shared';
  WriteLn(Recs[1].Name + ' ' + R.Name + ' ' + R.Words[0]);
  if Recs[1].Name = 'XQc' then
    WriteLn('chain compare ok');
end.
