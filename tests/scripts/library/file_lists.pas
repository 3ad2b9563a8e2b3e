{ Functions that take or fill string lists: fileList with its substring
  filter, fileZipList, comma lists and numbered lists in INI files. }
var
  w : String;
  lst, csv, none : TStringList;
  i : Integer;

procedure Sh(const command : String);
begin
  ShellRunWait('sh', '-c' + #10 + 'cd "$0" && ' + command + #10 + w, wt_Hide);
end;

procedure Show(title : String; l : TStringList);
var
  j : Integer;
begin
  l.Sort;
  WriteLn(title + ' (' + IntToStr(l.Count) + ')');
  for j := 0 to l.Count - 1 do WriteLn('  ' + Copy(l[j], Length(w) + 1, 1000));
end;

begin
  w := strMakeTempFile('.dir');
  dirForce(w);
  Sh('mkdir -p d/sub d/.hid && for f in a.txt b.Txt c.text d.tx readme e.log .hidden.txt sub/f.txt .hid/g.txt; do echo x > d/$f; done');
  lst := TStringList.Create;
  fileList(w + '\d', '*.*', lst, False);
  Show('all files, not recursive', lst);
  lst.Clear;
  fileList(w + '\d', '.TXT', lst, True);
  Show('.TXT recursive', lst);
  lst.Clear;
  lst.Add(w + '#kept');
  if fileList(w + '\d', '*.txt;*.log', lst, False) then Show('*.txt;*.log appended', lst);
  lst.Clear;
  if fileList(w + '\missing', '*.*', lst, True) then Show('missing folder', lst);

  lst.Clear;
  lst.Add(w + '\d\a.txt');
  lst.Add(w + '\d\sub\f.txt');
  fileZipList(w + '\d\list.zip', lst);
  Sh('unzip -Z1 d/list.zip');

  lst.Clear;
  lst.Add('a b');
  lst.Add('c');
  lst.Add('say "hi"');
  iniWriteCSV(w + '\t.ini', 'S', 'csv', lst);
  none := nil;
  iniReadCSV(w + '\t.ini', 'S', 'csv', none);
  for i := 0 to none.Count - 1 do WriteLn('csv item: ' + none[i]);
  none.Free;

  iniWriteString(w + '\t.ini', 'L', '5', 'old five');
  iniWriteString(w + '\t.ini', 'L', 'Count', '5');
  iniWriteList(w + '\t.ini', 'L', lst);
  Sh('cat -A t.ini');
  csv := TStringList.Create;
  csv.Add('first');
  iniReadList(w + '\t.ini', 'L', 'default', csv);
  for i := 0 to csv.Count - 1 do WriteLn('list item: ' + csv[i]);
  csv.Free;
  lst.Free;
  ShellRunWait('rm', '-rf' + #10 + w + #10 + strChangeFileExt(w, '.tmp'), wt_Hide);
end.
