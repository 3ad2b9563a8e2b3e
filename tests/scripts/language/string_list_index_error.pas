// An index outside a string list raises the class's error, which reaches the
// script as an erException a handler can take.
var
  L: TStringList;
  S: String;
begin
  L := TStringList.Create;
  L.Add('a');
  try
    S := L[5];
    WriteLn('never');
  except
    if ExceptionType = erException then
      WriteLn('caught erException');
  end;
  L.Free;
  WriteLn('ok');
end.
