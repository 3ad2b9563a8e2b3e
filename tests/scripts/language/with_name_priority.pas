// Inside with, members of the with values come before variables of the same
// name; with several values the last one listed wins.
type
  TRec = record
    Count: Integer;
    Name: String;
  end;
var
  Count: Integer;
  R: TRec;
  SL: TStringList;
begin
  Count := 100;
  R.Count := 1;
  SL := TStringList.Create;
  SL.Add('x');
  SL.Add('y');
  with R do
    WriteLn(IntToStr(Count));
  with SL do
    WriteLn(IntToStr(Count));
  with R, SL do
    WriteLn(IntToStr(Count));
  with SL, R do
    WriteLn(IntToStr(Count));
  WriteLn(IntToStr(Count));
  SL.Free;
end.
