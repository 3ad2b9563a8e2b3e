{ network-test: needs=http }
{ netHttpGet: the body of a 200 answer in the file; any other status, a
  redirect included, raises and leaves the file empty; what the request
  carries; unreachable servers and files that cannot be made. }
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

procedure Get(const path, local : String);
begin
  try
    netHttpGet(HttpBase + path, local);
    WriteLn(path + ': ' + IntToStr(fileSize(local)) + ' bytes');
    ShowFile(local);
  except
    WriteLn(path + ': ' + ExceptionParam);
    if fileExists(local) then WriteLn('  file left with ' + IntToStr(fileSize(local)) + ' bytes');
  end;
end;

begin
  Get('/ok', 'ok.txt');
  Get('/agent', 'agent.txt');
  Get('/missing', 'missing.txt');
  Get('/moved', 'moved.txt');

  { An old file is truncated even when the answer is refused. }
  fileLog('old.txt', 'old contents');
  Get('/missing', 'old.txt');

  try
    netHttpGet('http://127.0.0.1:' + ClosedPort + '/ok', 'closed.txt');
    WriteLn('closed port: no error');
  except
    if Pos('connect', ExceptionParam) > 0 then WriteLn('closed port: raised a connection error')
    else WriteLn('closed port: ' + ExceptionParam);
    WriteLn('  file left with ' + IntToStr(fileSize('closed.txt')) + ' bytes');
  end;

  { Half a body is no body: the file is emptied again. }
  try
    netHttpGet(HttpBase + '/broken', 'broken.txt');
    WriteLn('broken transfer: no error');
  except
    WriteLn('broken transfer: ' + ExceptionParam);
    WriteLn('  file left with ' + IntToStr(fileSize('broken.txt')) + ' bytes');
  end;

  try
    netHttpGet(HttpBase + '/ok', 'no-such-folder/x.txt');
  except
    WriteLn('bad local file: ' + ExceptionParam);
  end;
end.
