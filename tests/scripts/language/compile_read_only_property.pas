// Count of a string list can be read, not written.
var
  L: TStringList;
begin
  L := TStringList.Create;
  L.Count := 3;
end.
