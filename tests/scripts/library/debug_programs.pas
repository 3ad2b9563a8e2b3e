{ Programs started with an argument vector: every line of params is one
  argument and nothing is read by a shell. }
begin
  ShellRunWait('printf', '[%s]\n' + #10 + 'a b' + #10 + '$HOME;*' + #10 + '"q"', wt_ShowNormal);
  ShellRunWait('/usr/bin/touch', 'made by touch.tmp', 7);
  if FileExists('made by touch.tmp') then WriteLn('touched');
  ShellRunWait('rm', 'made by touch.tmp', wt_Hide);
  try
    ShellRun('', 'x', wt_Min);
  except
    WriteLn(ExceptionParam);
  end;
  try
    ShellRunWait('./no such program', 'a b' + #13#10 + 'c', wt_Max);
  except
    WriteLn(ExceptionParam);
  end;
  ShellVerb('open', '');
  shellOpen('');
end.
