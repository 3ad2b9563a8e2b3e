{ A run that stops with a run-time error leaves its objects to the host as
  well: they are freed after the run, and the error is reported as usual. }
var
  owner : TComponent;
  list : TStringList;
  i : Integer;
begin
  owner := TComponent.Create(nil);
  for i := 1 to 5 do TComponent.Create(owner);
  list := TStringList.Create;
  list.Add('x');
  WriteLn(list[3]);
end.
