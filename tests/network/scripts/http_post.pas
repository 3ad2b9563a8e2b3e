{ network-test: needs=http }
{ netHttpPost: an empty POST; the body of every answer, error pages
  included, goes to the file; connection failures raise. }
{$I network_test.inc}

procedure ShowFile(const name : String);
var
  lines : TStringList;
  i : Integer;
begin
  lines := TStringList.Create;
  lines.LoadFromFile(name);
  for i := 0 to lines.Count - 1 do WriteLn('  | ' + lines[i]);
  lines.Free;
end;

procedure Post(const path, local : String);
begin
  try
    netHttpPost(HttpBase + path, local);
    WriteLn(path + ': ' + IntToStr(fileSize(local)) + ' bytes');
    ShowFile(local);
  except
    WriteLn(path + ': ' + ExceptionParam);
  end;
end;

begin
  Post('/agent', 'agent.txt');
  Post('/missing', 'missing.txt');
  Post('/moved', 'moved.txt');

  try
    netHttpPost('http://127.0.0.1:' + ClosedPort + '/agent', 'closed.txt');
    WriteLn('closed port: no error');
  except
    if Pos('connect', ExceptionParam) > 0 then WriteLn('closed port: raised a connection error')
    else WriteLn('closed port: ' + ExceptionParam);
  end;

  try
    netHttpPost(HttpBase + '/agent', '');
  except
    WriteLn('no local name: ' + ExceptionParam);
  end;
end.
