{ Every dialog cancelled by the end of standard input returns its no-answer
  value, whatever it was given. }
var
  u, p: String;
begin
  WriteLn('ask: ' + IntToStr(dlgAsk('Continue?')));
  WriteLn('input: ' + dlgInput('Caption', 'Your name?', 'the default'));
  u := 'user';
  p := 'secret';
  dlgUserPass(u, p);
  WriteLn('userpass: [' + u + '] [' + p + ']');
  WriteLn('open: [' + dlgOpen('Open', 'All|*.*') + ']');
  WriteLn('save: [' + dlgSave('Save', 'All|*.*', 'txt') + ']');
  WriteLn('directory: [' + dlgDirectory('Folder', '/tmp') + ']');
  WriteLn('color: ' + IntToStr(dlgColor('Colour')));
  if dlgColor('Colour') = $FFFFFF then WriteLn('cancelled colour is white');
end.
