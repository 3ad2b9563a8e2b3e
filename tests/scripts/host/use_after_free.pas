// An object used after Free stops the script with a run-time error instead
// of crashing.
var
  L: TStringList;
begin
  L := TStringList.Create;
  L.Free;
  L.Add('x');
end.
