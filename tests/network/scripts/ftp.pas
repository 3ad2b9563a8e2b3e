{ network-test: needs=ftp }
{ The four FTP functions against a local server: downloads and uploads,
  anonymous login, a folder that does not exist, failed logins and
  transfers, the list forms and local file errors. }
{$I network_test.inc}

var
  lst : TStringList;
  missing : TStringList;
  kept : String;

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

function LoginCount : Integer;
var
  lines : TStringList;
begin
  lines := TStringList.Create;
  lines.LoadFromFile(WorkDir + 'ftp/logins.txt');
  Result := lines.Count;
  lines.Free;
end;

function LastLogin : String;
var
  lines : TStringList;
begin
  lines := TStringList.Create;
  lines.LoadFromFile(WorkDir + 'ftp/logins.txt');
  Result := lines[lines.Count - 1];
  lines.Free;
end;

procedure Check(const what : String; ok : Boolean);
begin
  if ok then WriteLn(what + ': True') else WriteLn(what + ': False');
end;

begin
  Check('get from pub', netFTPGet('127.0.0.1', FtpPort, 'pub', 'hello.txt', 'hello.txt', 'tester', 'secret'));
  ShowFile('hello.txt');
  Check('binary get', netFTPGet('127.0.0.1', FtpPort, '', 'binary.bin', 'binary.bin', 'tester', 'secret'));
  WriteLn('  ' + IntToStr(fileSize('binary.bin')) + ' bytes, MD5 ' + fileMD5('binary.bin'));

  fileLog('upload.txt', 'uploaded line');
  Check('put into pub', netFTPPut('127.0.0.1', FtpPort, 'pub', 'up.txt', 'upload.txt', 'tester', 'secret'));
  Check('  server copy equal', fileMD5(WorkDir + 'ftp/user/pub/up.txt') = fileMD5('upload.txt'));

  Check('anonymous get', netFTPGet('127.0.0.1', FtpPort, '', 'welcome.txt', 'welcome.txt', '', ''));
  ShowFile('welcome.txt');
  WriteLn('  login: ' + Copy(LastLogin, 1, 20));

  Check('missing folder, file in the login folder',
    netFTPGet('127.0.0.1', FtpPort, 'no-such-folder', 'root.txt', 'root.txt', 'tester', 'secret'));
  ShowFile('root.txt');

  fileLog('kept.txt', 'must stay');
  kept := fileMD5('kept.txt');
  Check('wrong password', netFTPGet('127.0.0.1', FtpPort, 'pub', 'hello.txt', 'kept.txt', 'tester', 'wrong'));
  Check('missing remote file', netFTPGet('127.0.0.1', FtpPort, 'pub', 'none.txt', 'kept.txt', 'tester', 'secret'));
  Check('  local file untouched', fileMD5('kept.txt') = kept);
  Check('closed port', netFTPGet('127.0.0.1', ClosedPort, 'pub', 'hello.txt', 'x.txt', 'tester', 'secret'));
  Check('port that is no number', netFTPGet('127.0.0.1', 'ftp', 'pub', 'hello.txt', 'x.txt', 'tester', 'secret'));
  Check('put with closed port', netFTPPut('127.0.0.1', ClosedPort, 'pub', 'y.txt', 'upload.txt', 'tester', 'secret'));

  { A line break in a name would smuggle in a command of its own. }
  Check('folder with a line break',
    netFTPGet('127.0.0.1', FtpPort, 'pub' + #13#10 + 'DELE root.txt', 'hello.txt', 'x.txt', 'tester', 'secret'));
  Check('  root.txt still on the server', fileExists(WorkDir + 'ftp/user/root.txt'));

  lst := TStringList.Create;
  lst.Add('127.0.0.1'); lst.Add(FtpPort); lst.Add('pub'); lst.Add('hello.txt');
  lst.Add('list.txt'); lst.Add('tester');
  WriteLn('logins before: ' + IntToStr(LoginCount));
  Check('get with six lines', netFtpGet2(lst));
  Check('put with six lines', netFtpPut2(lst));
  WriteLn('logins after: ' + IntToStr(LoginCount));
  lst.Add('secret');
  Check('get with seven lines', netFtpGet2(lst));
  ShowFile('list.txt');
  lst[3] := 'list-up.txt';
  Check('put with seven lines', netFtpPut2(lst));
  Check('  server copy equal', fileMD5(WorkDir + 'ftp/user/pub/list-up.txt') = fileMD5('list.txt'));
  lst.Add('lines after the seventh are ignored');
  Check('get with eight lines', netFtpGet2(lst));
  lst.Free;

  missing := nil;
  try
    netFtpGet2(missing);
  except
    WriteLn('nil list: ' + ExceptionParam);
  end;

  try
    netFTPGet('127.0.0.1', FtpPort, 'pub', 'hello.txt', 'no-such-folder/x.txt', 'tester', 'secret');
  except
    WriteLn('download to a bad file: ' + ExceptionParam);
  end;
  try
    netFTPPut('127.0.0.1', FtpPort, 'pub', 'z.txt', 'no-such-file.txt', 'tester', 'secret');
  except
    WriteLn('upload of a missing file: ' + ExceptionParam);
  end;
end.
