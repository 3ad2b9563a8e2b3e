// TStringList name=value lines, Sort, Find, Duplicates and with on an object.
var
  SL: TStringList;
  I: Integer;
begin
  SL := TStringList.Create;
  with SL do
  begin
    Add('b=2');
    Add('a=1');
    WriteLn(IntToStr(Count));
  end;
  WriteLn(SL.Values['a'] + SL.Values['b'] + '[' + SL.Values['c'] + '] ' + SL.Names[0] + ' ' + IntToStr(SL.IndexOfName('a')));
  SL.Values['c'] := '3';
  WriteLn(SL.CommaText);
  SL.Sort;
  WriteLn(SL.CommaText);
  if SL.Find('b=2', I) then
    WriteLn('found at ' + IntToStr(I));
  if not SL.Find('zzz', I) then
    WriteLn('not found, would go at ' + IntToStr(I));
  SL.Duplicates := dupIgnore;
  SL.Sorted := True;
  SL.Add('a=1');
  WriteLn(IntToStr(SL.Count));
  SL.Sorted := False;
  SL.Exchange(0, 2);
  WriteLn(SL.CommaText);
  SL.Free;
end.
