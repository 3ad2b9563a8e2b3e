{ A zero byte cannot reach another program: the call fails naming the text
  instead of handing over a shorter one, and nothing is started. }
procedure Attempt(which : Integer);
begin
  try
    case which of
      1: ShellRunWait('/usr/bin/touch', 'made.tmp'#0'.other', wt_Hide);
      2: ShellRunWait('/usr/bin/touch'#0'x', 'made.tmp', wt_Hide);
      3: ShellRun('/usr/bin/touch', 'ok.tmp'#13#10'made.tmp'#0, wt_Hide);
      4: ShellVerb('op'#0'en', 'made.tmp');
      5: ShellVerbParams('open', '/usr/bin/touch', 'made.tmp'#0);
      6: ShellVerb('open', #0);
      7: shellOpen('made.tmp'#0'.pdf');
    end;
    WriteLn(IntToStr(which) + ': no error');
  except
    WriteLn(IntToStr(which) + ': ' + ExceptionParam);
  end;
end;

var
  i : Integer;
begin
  for i := 1 to 7 do Attempt(i);
  if FileExists('made.tmp') or FileExists('ok.tmp') then WriteLn('a program was started');
end.
