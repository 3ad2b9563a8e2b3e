{ network-test: needs=https env=CURL_CA_BUNDLE }
{ CURL_CA_BUNDLE names the test's certificate: the server is trusted under
  the name the certificate is for, and refused under another name. }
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

begin
  netHttpGet(HttpsBase + '/ok', 'get.txt');
  WriteLn('GET by name:');
  ShowFile('get.txt');
  netHttpPost(HttpsBase + '/agent', 'post.txt');
  WriteLn('POST by name:');
  ShowFile('post.txt');
  try
    netHttpGet(HttpsByAddress + '/ok', 'by-address.txt');
    WriteLn('GET by address: accepted');
  except
    if Pos('127.0.0.1', ExceptionParam) > 0 then WriteLn('GET by address: refused, the reason names the host')
    else WriteLn('GET by address: ' + ExceptionParam);
  end;
end.
