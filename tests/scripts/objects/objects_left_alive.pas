{ Objects the script never frees are freed by the host after the run, newest
  first: components with and without owners (one made before the owner it
  was given to), a free notification, a collection and its items, lists,
  streams and bits. Script tests run with leak detection on, so anything
  left over fails this test. }
var
  early, owner, child, watcher, watched : TComponent;
  items : TCollection;
  list, made : TStringList;
  memory : TMemoryStream;
  text : TStringStream;
  bits : TBits;
  i : Integer;
begin
  early := TComponent.Create(nil);
  early.Name := 'early';
  owner := TComponent.Create(nil);
  owner.InsertComponent(early);
  child := TComponent.Create(owner);
  child.Name := 'child';
  watcher := TComponent.Create(nil);
  watched := TComponent.Create(owner);
  watched.FreeNotification(watcher);

  items := TCollection.Create;
  for i := 1 to 3 do items.Add;

  list := TStringList.Create;
  for i := 1 to 100 do list.AddObject('item ' + IntToStr(i), TStringList.Create);
  listCreate(made);
  made.Add('made by listCreate');

  memory := TMemoryStream.Create;
  memory.Write('some bytes', 10);
  text := TStringStream.Create('text');
  bits := TBits.Create;
  bits.Size := 1000;

  WriteLn(IntToStr(owner.ComponentCount) + ' components, ' + IntToStr(items.Count) + ' items, ' +
    IntToStr(list.Count) + ' lists in a list');
end.
