// Reading a property of a nil object fails with "Could not call proc".
var
  L: TStringList;
  I: Integer;
begin
  L := nil;
  try
    I := L.Count;
    WriteLn('never');
  except
    WriteLn(ExceptionToString(ExceptionType, ExceptionParam));
  end;
end.
