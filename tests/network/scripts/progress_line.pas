{ network-test: needs=http stderr=tty }
{ Standard error is a terminal: a download of about three seconds draws a
  progress line there, a quick one does not. }
{$I network_test.inc}
begin
  netHttpGet(HttpBase + '/slow/1200000', 'slow.txt');
  WriteLn('slow download: ' + IntToStr(fileSize('slow.txt')) + ' bytes');
  netHttpGet2('slow2.txt', HttpBase + '/slow/600000');
  WriteLn('slow plain download: ' + IntToStr(fileSize('slow2.txt')) + ' bytes');
  netHttpGet(HttpBase + '/bytes/100000', 'quick.txt');
  WriteLn('quick download: ' + IntToStr(fileSize('quick.txt')) + ' bytes');
end.
