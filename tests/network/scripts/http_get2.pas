{ network-test: needs=http,https }
{ netHttpGet2 (file first, then the URL): HTTP/1.0 with a browser's user
  agent; the body whatever the status; network failures and "https"
  addresses leave an empty file (the old one is gone) and raise nothing. }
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

procedure Get2(const what, url, local : String);
begin
  fileLog(local, 'an old file of that name');
  try
    netHttpGet2(local, url);
    WriteLn(what + ': ' + IntToStr(fileSize(local)) + ' bytes');
    ShowFile(local);
  except
    WriteLn(what + ': ' + ExceptionParam);
  end;
end;

begin
  Get2('agent', HttpBase + '/agent', 'agent.txt');
  Get2('404 page', HttpBase + '/missing', 'missing.txt');
  Get2('redirect', HttpBase + '/moved', 'moved.txt');
  Get2('closed port', 'http://127.0.0.1:' + ClosedPort + '/ok', 'closed.txt');
  Get2('https', HttpsBase + '/ok', 'secure.txt');
  Get2('broken transfer', HttpBase + '/broken', 'broken.txt');
  try
    netHttpGet2('no-such-folder/x.txt', HttpBase + '/ok');
  except
    WriteLn('bad local file: ' + ExceptionParam);
  end;
end.
