{ INI files: the exact bytes after a sequence of writes, typed reads, and
  lines before the first section dropped. }
var
  w, f, fs : String;

procedure ShowFile;
begin
  ShellRunWait('cat', '-A' + #10 + fs, wt_Hide);
  WriteLn('--');
end;

begin
  w := strMakeTempFile('.dir');
  dirForce(w);
  f := w + '\test.ini';
  fs := w + '/test.ini';
  WriteLn(iniReadString(f, 'Main', 'name', 'default') + ' ' + IntToStr(Ord(fileExists(f))));
  iniWriteString(f, 'Main', 'name', 'first');
  ShowFile;
  iniWriteInteger(f, 'Numbers', 'negative', -42);
  iniWriteString(f, 'MAIN', 'second', 'key = value');
  iniWriteString(f, 'main', 'NAME', 'changed');
  iniWriteBoolean(f, 'Numbers', 'flag', True);
  iniWriteColor(f, 'Colours', 'red', 255);
  iniWriteColor(f, 'Colours', 'other', $123456);
  ShowFile;
  WriteLn(iniReadString(f, 'main', 'name', '?') + ' / ' + iniReadString(f, 'Main', 'second', '?'));
  WriteLn(IntToStr(iniReadInteger(f, 'numbers', 'negative', 0)) + ' ' +
    IntToStr(Ord(iniReadBoolean(f, 'Numbers', 'flag', False))) + ' ' +
    IntToStr(Ord(iniReadBoolean(f, 'Numbers', 'missing', True))) + ' ' +
    ColorToStr(iniReadColor(f, 'Colours', 'red', 0)) + ' ' + IntToStr(iniReadColor(f, 'Colours', 'other', 0)));
  iniEraseSection(f, 'numbers');
  ShowFile;

  ShellRunWait('sh', '-c' + #10 + 'printf "lost=1\n[Forms]\nhex=0x1F\ndollar=\$1F\nbin=%%101\noct=&17\nbad=abc\nbool=2\ncolour=nocolour\n" > "$0"' + #10 + fs, wt_Hide);
  WriteLn(IntToStr(iniReadInteger(f, 'Forms', 'hex', 0)) + ' ' + IntToStr(iniReadInteger(f, 'Forms', 'dollar', 0)) + ' ' +
    IntToStr(iniReadInteger(f, 'Forms', 'bin', 0)) + ' ' + IntToStr(iniReadInteger(f, 'Forms', 'oct', 0)) + ' ' +
    IntToStr(iniReadInteger(f, 'Forms', 'bad', -1)) + ' ' + IntToStr(Ord(iniReadBoolean(f, 'Forms', 'bool', False))));
  try
    iniReadColor(f, 'Forms', 'colour', 0);
  except
    WriteLn('error: ' + ExceptionParam);
  end;
  iniWriteString(f, 'Forms', 'hex', '$20');
  ShowFile;
  ShellRunWait('rm', '-rf' + #10 + w + #10 + strChangeFileExt(w, '.tmp'), wt_Hide);
end.
