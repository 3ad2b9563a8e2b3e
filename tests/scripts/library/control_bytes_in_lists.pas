{ Zero bytes and other control codes in the texts the splitters read: comma
  text, strParse, lines, name=value lines, an INI value read as CSV, and a
  value with line breaks written to an INI file. Each call ends, and a zero
  byte stays part of its item. }
var
  L : TStringList;
  j : Integer;
  s : String;

function Shown(t : String) : String;
var
  k : Integer;
begin
  Result := '';
  for k := 1 to Length(t) do
    if Ord(t[k]) < 32 then Result := Result + '#' + IntToStr(Ord(t[k]))
    else Result := Result + t[k];
end;

procedure Show(title : String; l : TStringList);
var
  k : Integer;
begin
  s := title + ' (' + IntToStr(l.Count) + '):';
  for k := 0 to l.Count - 1 do s := s + ' [' + Shown(l[k]) + ']';
  WriteLn(s);
end;

begin
  L := TStringList.Create;
  L.CommaText := 'a'#0'b';
  Show('comma text', L);
  WriteLn('written back: ' + Shown(L.CommaText));
  L.CommaText := #0#1', '#31'x,'#0;
  Show('codes', L);
  strParse(L, 'p'#0';'#7'q'#0#0, ';');
  Show('strParse', L);
  L.Text := 'one'#0'two'#13#10#0;
  Show('text', L);
  L.Text := 'k'#0'=v'#0#13#10'k=w';
  WriteLn('values: ' + Shown(L.Values['k'#0]) + ' ' + L.Values['k'] + ' ' + Shown(L.Names[0]));

  iniWriteString('control.ini', 'list', 'items', 'x'#0'y,z');
  iniReadCSV('control.ini', 'list', 'items', L);
  Show('iniReadCSV', L);
  iniWriteString('control.ini', 'list', 'broken', 'first'#13#10'[evil]'#13#10'key=1');
  WriteLn('broken = ' + iniReadString('control.ini', 'list', 'broken', '?'));
  WriteLn('evil key = ' + iniReadString('control.ini', 'evil', 'key', 'none'));
  fileDelete('control.ini');
  L.Free;
end.
