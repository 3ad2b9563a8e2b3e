{ Every dialog answered from standard input (console mode): one prompt line
  each, then one answer line per field. }
var
  u, p: String;

{ A name the dialogs made absolute, shown relative to this folder. }
function Here(const s: String): String;
var
  at: Integer;
begin
  at := Pos('/scripts/forms/', s);
  if (Copy(s, 1, 1) = '/') and (at > 0) then
    Result := '<here>/' + Copy(s, at + 15, Length(s))
  else
    Result := '[' + s + ']';
end;

begin
  dlgMessage('a message' + stCRLF + 'on two lines');
  WriteLn('ask yes: ' + IntToStr(dlgAsk('Continue?')));
  WriteLn('ask Y with CR: ' + IntToStr(dlgAsk('Again?')));
  WriteLn('ask 1: ' + IntToStr(dlgAsk('Sure?')));
  WriteLn('ask no: ' + IntToStr(dlgAsk('Really?')));
  WriteLn('ask empty line: ' + IntToStr(dlgAsk('')));

  WriteLn('input: ' + dlgInput('Caption', 'Your name?', 'nobody'));
  WriteLn('input empty line: ' + dlgInput('Caption', 'Your name?', 'nobody'));

  u := 'old';
  p := 'older';
  dlgUserPass(u, p);
  WriteLn('userpass: ' + u + ' / ' + p);
  u := 'kept';
  p := 'kept too';
  dlgUserPass(u, p);
  WriteLn('userpass empty lines: ' + u + ' / ' + p);

  WriteLn('open: ' + Here(dlgOpen('Open a file', 'Text files|*.txt;*.log|All|*.*')));
  WriteLn('open empty line: [' + dlgOpen('Open a file', '') + ']');
  WriteLn('save txt: ' + Here(dlgSave('Save as', 'Text|*.txt', 'txt')));
  WriteLn('save .txt: ' + Here(dlgSave('Save as', 'Text|*.txt', '.txt')));
  WriteLn('save has ext: ' + Here(dlgSave('Save as', 'Text|*.txt', 'txt')));
  WriteLn('save no default: ' + Here(dlgSave('Save as', '', '')));
  WriteLn('save dotted folder: ' + Here(dlgSave('Save as', '', 'csv')));

  WriteLn('directory: ' + Here(dlgDirectory('Pick a folder', 'start/here')));
  WriteLn('directory empty line: [' + dlgDirectory('Pick a folder', 'start/here') + ']');

  WriteLn('color name: ' + IntToStr(dlgColor('Colour by name')));
  WriteLn('color hex: ' + IntToStr(dlgColor('Colour in hex')));
  WriteLn('color decimal: ' + IntToStr(dlgColor('Colour in decimal')));
  WriteLn('color bad text: ' + IntToStr(dlgColor('Colour, badly')));
  WriteLn('color empty line: ' + IntToStr(dlgColor('Colour, none')));

  u := 'a';
  p := 'b';
  dlgUserPass(u, p);
  WriteLn('userpass cut short: [' + u + '] [' + p + ']');
end.
