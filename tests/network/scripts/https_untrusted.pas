{ network-test: needs=https }
{ Without the test's certificate in the trust store, the server's
  self-signed certificate is refused with the reason, by GET and POST. }
{$I network_test.inc}

procedure Report(const what, local : String);
begin
  if Pos('certificate', ExceptionParam) > 0 then WriteLn(what + ': refused, the reason names the certificate')
  else WriteLn(what + ': ' + ExceptionParam);
  WriteLn('  file left with ' + IntToStr(fileSize(local)) + ' bytes');
end;

begin
  try
    netHttpGet(HttpsBase + '/ok', 'get.txt');
    WriteLn('GET: accepted');
  except
    Report('GET', 'get.txt');
  end;
  try
    netHttpPost(HttpsBase + '/agent', 'post.txt');
    WriteLn('POST: accepted');
  except
    Report('POST', 'post.txt');
  end;
end.
