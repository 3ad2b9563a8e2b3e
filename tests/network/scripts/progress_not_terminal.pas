{ network-test: needs=http }
{ Standard error is no terminal: even a download of about three seconds
  writes nothing there. }
{$I network_test.inc}
begin
  netHttpGet(HttpBase + '/slow/1200000', 'slow.txt');
  WriteLn('slow download: ' + IntToStr(fileSize('slow.txt')) + ' bytes');
end.
