{ The debug buffer saved as CR LF lines with an empty first line. }
begin
  debugWrite('a');
  WriteLn('b');
  debugSave('debug_save.tmp');
  ShellRunWait('od', '-An' + #10 + '-tx1' + #10 + 'debug_save.tmp', wt_Hide);
  ShellRunWait('rm', 'debug_save.tmp', wt_Hide);
end.
