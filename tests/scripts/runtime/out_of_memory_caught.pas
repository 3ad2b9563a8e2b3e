{ Past the memory budget (48 MB here, see the .env file) the script gets
  "Out Of Memory" as an error it can catch, whatever grows: a string list, a
  dynamic array, a string, a memory stream or a heap of objects. What was
  freed can be used again afterwards. }
var
  L : TStringList;
  A : array of String;
  s : String;
  n : Integer;
  M : TMemoryStream;

procedure Report(what : String);
begin
  WriteLn(what + ': ' + ExceptionToString(ExceptionType, ExceptionParam));
end;

begin
  s := StringOfChar('x', 4096);
  L := TStringList.Create;
  try
    while True do L.Add(s);
  except
    Report('list');
  end;
  n := L.Count;
  L.Free;
  if n > 1000 then WriteLn('the list held more than 1000 items');

  try
    SetLength(A, 100000000);
  except
    Report('array');
  end;
  SetLength(A, 1000);
  WriteLn('array of ' + IntToStr(Length(A)));

  s := 'x';
  try
    while True do s := s + s;
  except
    Report('string');
  end;
  if Length(s) >= 1048576 then WriteLn('the string reached a megabyte');
  s := '';

  M := TMemoryStream.Create;
  try
    M.Size := 1000000000;
  except
    Report('stream');
  end;
  M.Size := 10;
  WriteLn('stream of ' + IntToStr(M.Size));
  M.Free;

  try
    while True do TComponent.Create(nil);
  except
    Report('objects');
  end;
end.
