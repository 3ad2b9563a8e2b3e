// Enumerations, sets and set constructors, constant expressions, static
// arrays of records, Succ, High, Low and Length.
const N = 3; Names = 'x' + 'y';
type TDay = (Mon, Tue, Wed, Thu); TDays = set of TDay;
  TRow = record Id: Integer; Tag: String; end;
var d: TDay; ds, ws: TDays; rows: array[1..N] of TRow; i: Integer; s: String; bs: set of Byte; c: Char;
begin
  for d := Mon to Thu do s := s + IntToStr(Ord(d));
  WriteLn(s);
  ds := [Mon, Wed];
  Include(ds, Thu);
  Exclude(ds, Mon);
  ws := ds + [Tue] - [Wed];
  if Thu in ws then WriteLn('thu');
  if not (Wed in ws) then WriteLn('no wed');
  if ds <> ws then WriteLn('differ');
  if [Thu] <= ws then WriteLn('subset');
  for i := 1 to N do begin rows[i].Id := i * 10; rows[i].Tag := Names + IntToStr(i); end;
  WriteLn(rows[N].Tag + IntToStr(rows[2].Id));
  bs := [1, 5, 200];
  if 200 in bs then WriteLn('200');
  i := 5;
  if i in [1, 5] then WriteLn('five');
  c := 'q';
  case c of 'a'..'m': WriteLn('low'); 'n'..'z': WriteLn('high'); end;
  d := Succ(Mon); WriteLn(IntToStr(Ord(d)));
  WriteLn(IntToStr(High(rows)) + IntToStr(Low(rows)) + IntToStr(Length(rows)));
end.
