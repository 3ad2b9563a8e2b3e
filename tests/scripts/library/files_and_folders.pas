{ Single files, folders and the three tree operations, in a scratch folder. }
var
  w : String;

procedure Check(const what : String; ok : Boolean);
begin
  if ok then WriteLn(what + ': yes') else WriteLn(what + ': no');
end;

procedure Sh(const command : String);
begin
  ShellRunWait('sh', '-c' + #10 + command + #10 + w, wt_Hide);
end;

procedure Show(const dir : String);
begin
  WriteLn('-- ' + dir);
  Sh('cd "$0/' + dir + '" && find . | sort | while read f; do if [ -f "$f" ]; then echo "$f: $(cat "$f")"; else echo "$f/"; fi; done');
end;

begin
  w := strMakeTempFile('.dir');
  Check('dirForce with backslashes', dirForce(w + '\a\b\c'));
  Check('dirForce existing', dirForce(w + '\a\b'));
  Check('dirCreate existing', dirCreate(w + '\a'));
  Check('dirCreate without parent', dirCreate(w + '\x\y'));
  Check('dirRemove not empty', dirRemove(w + '\a\b'));
  Check('dirRemove empty', dirRemove(w + '\a\b\c'));
  try
    dirForce('');
  except
    WriteLn('dirForce empty: ' + ExceptionParam);
  end;

  fileLog(w + '\a\log.txt', 'one');
  fileLog(w + '\a\log.txt', 'two');
  Sh('sed "s/^.* - //" "$0/a/log.txt" | od -An -c');
  Check('fileExists file', fileExists(w + '\a\log.txt'));
  Check('fileExists folder', fileExists(w + '\a'));
  WriteLn('fileSize missing: ' + IntToStr(fileSize(w + '\missing')));
  Check('fileCopy', fileCopy(w + '\a\log.txt', w + '\a\copy.txt', True));
  Check('fileCopy missing', fileCopy(w + '\missing', w + '\a\other.txt', True));
  Check('fileRename onto existing', fileRename(w + '\a\copy.txt', w + '\a\log.txt'));
  Check('fileRename', fileRename(w + '\a\copy.txt', w + '\a\moved.txt'));
  Check('fileDelete', fileDelete(w + '\a\moved.txt'));
  Check('fileDelete again', fileDelete(w + '\a\moved.txt'));
  Check('fileDelete folder', fileDelete(w + '\a'));

  { Two trees, each with a newer copy of one file. }
  Sh('cd "$0" && mkdir -p s/deep/er d/only && echo s-new > s/f1 && echo d-old > d/f1 && ' +
     'echo s-old > s/f2 && echo d-new > d/f2 && echo mine > s/deep/er/x && echo theirs > d/only/y && ' +
     'touch -d 2001-01-01 d/f1 s/f2');
  dirSync(w + '\s', w + '\d');
  Show('s');
  Show('d');

  Sh('cd "$0" && echo extra > d/extra && echo master > s/f3');
  dirMaster(w + '\s', w + '\d');
  Show('d');

  Sh('cd "$0" && mkdir -p s/emptyfirst s/deep/emptysecond');
  dirCopy(w + '\s', w + '\c');
  Show('c');

  ShellRunWait('rm', '-rf' + #10 + w + #10 + strChangeFileExt(w, '.tmp'), wt_Hide);
end.
