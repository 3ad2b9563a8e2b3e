{ The script's command line, environment variables seen by programs the
  script starts, the clipboard and the screen. }
var
  i, w, h: Integer;
  exe: String;
begin
  WriteLn('parameters: ' + IntToStr(sysParamCount));
  exe := sysParamString(0);
  if (Copy(exe, 1, 1) = '/') and (ExtractFileName(exe) = 'pasrun') then WriteLn('0 is the program''s full path');
  for i := 1 to sysParamCount do WriteLn(IntToStr(i) + ': [' + sysParamString(i) + ']');
  WriteLn('past the end: [' + sysParamString(sysParamCount + 1) + ']');

  sysSetEnvVar('PASRUN_SCRIPT_VAR', 'set by the script');
  WriteLn('read back: ' + sysGetEnvVar('PASRUN_SCRIPT_VAR'));
  ShellRunWait('printenv', 'PASRUN_SCRIPT_VAR', wt_Hide);
  sysSetEnvVar('PASRUN_SCRIPT_VAR', '');
  ShellRunWait('printenv', 'PASRUN_SCRIPT_VAR', wt_Hide);
  WriteLn('empty value: [' + sysGetEnvVar('PASRUN_SCRIPT_VAR') + ']');
  WriteLn('not set: [' + sysGetEnvVar('PASRUN_SCRIPT_VAR_NEVER_SET') + ']');

  sysClipboardSetText('clip' + stCRLF + 'board');
  if sysClipboardGetText = 'clip' + stCRLF + 'board' then WriteLn('clipboard round trip');
  sysClipboardSetText('');
  WriteLn('emptied: [' + sysClipboardGetText + ']');

  w := -1;
  h := -1;
  sysScreenSize(w, h);
  WriteLn('screen: ' + IntToStr(w) + ' x ' + IntToStr(h));
end.
