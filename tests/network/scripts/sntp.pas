{ network-test: needs=sntp }
{ netSyncTime in a network namespace of the test's own: a responder on
  127.0.0.1 answers with the current time (the program may not set the
  clock, which is not reported), one on 127.0.0.2 never answers (False after
  five seconds), and nothing listens on 127.0.0.3. }
{$I network_test.inc}

procedure Check(const what : String; ok : Boolean);
begin
  if ok then WriteLn(what + ': True') else WriteLn(what + ': False');
end;

begin
  Check('answered', netSyncTime('127.0.0.1'));
  Check('not answered', netSyncTime('127.0.0.2'));
  Check('refused', netSyncTime('127.0.0.3'));
  Check('empty name', netSyncTime(''));
end.
