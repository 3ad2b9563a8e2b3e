// The plug-ins bind the class library and the date functions at run time.
var
  L: TStringList;
begin
  L := TStringList.Create;
  try
    L.Add('pear');
    L.Add('apple');
    L.Sort;
    WriteLn(L.CommaText + ' ' + IntToStr(L.Count));
  finally
    L.Free;
  end;
  WriteLn(IntToStr(DayOfWeek(EncodeDate(2024, 2, 29))));
end.
