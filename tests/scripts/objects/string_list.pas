{ TStringList through its class members and properties: sorting and search
  without case, duplicates, comma text quoting, name=value lines and a file
  round trip through a Windows-style file name. }
var
  sl, back : TStringList;
  i : Integer;
  f : String;

procedure Show(title : String; l : TStringList);
var
  j : Integer;
  s : String;
begin
  s := title + ':';
  for j := 0 to l.Count - 1 do s := s + ' [' + l[j] + ']';
  WriteLn(s);
end;

begin
  sl := TStringList.Create;
  sl.Add('pear');
  sl.Add('Apple');
  sl.Add('banana');
  sl.Sorted := True;
  Show('sorted', sl);
  if sl.Find('APPLE', i) then WriteLn('Find APPLE: ' + IntToStr(i));
  if not sl.Find('cherry', i) then WriteLn('cherry would go at ' + IntToStr(i));
  WriteLn('IndexOf BANANA: ' + IntToStr(sl.IndexOf('BANANA')));
  sl.Duplicates := dupIgnore;
  WriteLn('Add PEAR again: ' + IntToStr(sl.Add('PEAR')) + ', count ' + IntToStr(sl.Count));
  sl.Duplicates := dupError;
  try
    sl.Add('apple');
  except
    WriteLn('dupError: ' + ExceptionParam);
  end;
  sl.Duplicates := dupAccept;
  sl.Add('apple');
  Show('dupAccept', sl);

  sl.Sorted := False;
  sl.Clear;
  sl.Add('plain');
  sl.Add('two words');
  sl.Add('a,b');
  sl.Add('say "hi"');
  sl.Add('');
  WriteLn('CommaText: ' + sl.CommaText);
  back := TStringList.Create;
  back.CommaText := sl.CommaText;
  Show('read back', back);
  back.CommaText := ' x y , "z w",,';
  Show('blanks split', back);

  sl.Text := 'Host=example.org' + #13#10 + 'port=80' + #10 + 'novalue';
  WriteLn('Values[HOST] = ' + sl.Values['HOST'] + ', Names[1] = ' + sl.Names[1] + ', Names[2] = "' + sl.Names[2] + '"');
  sl.Values['Port'] := '8080';
  sl.Values['user'] := 'me';
  sl.Values['host'] := '';
  Show('after Values', sl);
  WriteLn('ValueFromIndex[2] = ' + sl.ValueFromIndex[2]);

  { A Windows-style name: backslashes become '/' where the file is opened. }
  f := strGetTempPath + 'pasrun_string_list_test.txt';
  for i := 1 to Length(f) do
    if f[i] = '/' then f[i] := '\';
  sl.SaveToFile(f);
  back.LoadFromFile(f);
  Show('loaded', back);
  WriteLn('Text length: ' + IntToStr(Length(back.Text)));
  fileDelete(f);
  try
    back.LoadFromFile(f);
  except
    WriteLn('missing file raises');
  end;
  try
    WriteLn(back[10]);
  except
    WriteLn(ExceptionParam);
  end;
  back.Free;
  sl.Free;
end.
