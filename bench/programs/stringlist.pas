// TStringList: Add, Sort and IndexOf on the sorted list.
var list: TStringList;
    i, j, found: Integer;
begin
  found := 0;
  for j := 1 to 10 do
  begin
    list := TStringList.Create;
    try
      for i := 1 to 5000 do list.Add('item' + IntToStr((i * 7919) mod 5003));
      list.Sort;
      list.Sorted := True;  // already in order: IndexOf searches by halves
      for i := 1 to 2000 do
        if list.IndexOf('item' + IntToStr(i)) >= 0 then found := found + 1;
    finally
      list.Free;
    end;
  end;
  if found = 0 then RaiseException(erCustomError, 'wrong result');
end.
