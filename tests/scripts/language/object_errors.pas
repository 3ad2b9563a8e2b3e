// A failing "as" cast and a method call on nil are run-time errors a
// handler can take.
var
  O: TObject;
  L: TStringList;
  C: TComponent;
begin
  C := TComponent.Create(nil);
  O := C;
  try
    L := O as TStringList;
    WriteLn('never');
  except
    WriteLn('bad as: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  if not (O is TStringList) then
    WriteLn('not a string list');
  L := nil;
  try
    L.Add('x');
    WriteLn('never');
  except
    WriteLn('nil call: ' + IntToStr(Ord(ExceptionType)) + ' ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  C.Free;
end.
