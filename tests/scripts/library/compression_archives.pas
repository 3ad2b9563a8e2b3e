{ zlib, gzip, bzip2 and ZIP files, checked against the system's own tools;
  damaged input is a script exception, never the end of the program. }
var
  w : String;

procedure Sh(const command : String);
begin
  ShellRunWait('sh', '-c' + #10 + 'cd "$0" && ' + command + #10 + w, wt_Hide);
end;

begin
  w := strMakeTempFile('.dir');
  dirForce(w);
  { Entries that climb out or start at the root stay inside the output folder. }
  fileUnzipAllToPath('unsafe_entries.zip', w + '\out\inner');
  Sh('find out -type f | sort; ls ../evil1.txt /abs/evil2.txt 2>/dev/null | wc -l');

  Sh('seq 1 20000 > a.txt && cp a.txt orig.txt && mkdir sub && cp a.txt sub/x.txt');
  fileCompress(w + '\a.txt', w + '\a.z');
  Sh('od -An -tx1 -N2 a.z');
  fileDecompress(w + '\a.z', w + '\back.txt');
  Sh('cmp back.txt orig.txt && echo zlib round trip');

  fileGZipCompress(w + '\a.txt');
  Sh('ls a.txt a.txt.gz && gzip -dc a.txt.gz | cmp - orig.txt && echo gzip read by the system');
  Sh('echo changed > a.txt');
  fileGZipDecompress(w + '\a.txt');
  Sh('cmp a.txt orig.txt && echo gzip read back');
  Sh('cp orig.txt b.txt && gzip b.txt && head -c 500 b.txt.gz > cut.txt.gz');
  fileGZipDecompress(w + '\b.txt.gz');
  Sh('cmp b.txt orig.txt && echo system gzip read');
  try
    fileGZipDecompress(w + '\cut.txt.gz');
  except
    WriteLn('damaged gzip: ' + ExceptionParam);
  end;

  Sh('bzip2 -k orig.txt && echo plain > plain.bz2');
  if fileBZipDecompress(w + '\orig.txt.bz2', w + '\bz.txt') then Sh('cmp bz.txt orig.txt && echo bzip2 read');
  if not fileBZipDecompress(w + '\plain.bz2', w + '\none.txt') then Sh('ls none.txt 2>/dev/null; echo not bzip2');
  if not fileBZipDecompress(w + '\missing.bz2', w + '\none.txt') then WriteLn('missing bzip2');

  fileZipSingleFile(w + '\one.zip', w + '\sub\x.txt');
  fileZipSingleFileMinusPath(w + '\bare.zip', w + '\sub\x.txt');
  Sh('unzip -Z1 one.zip; unzip -Z1 bare.zip; unzip -tq one.zip');
  fileUnzipAllToPath(w + '\one.zip', w + '\unpacked');
  Sh('cmp unpacked/sub/x.txt orig.txt && echo zip round trip');
  try
    fileDecompress(w + '\orig.txt', w + '\never.txt');
  except
    WriteLn('not zlib: ' + ExceptionParam);
  end;
  Sh('echo junk > junk.zip');
  try
    fileUnzipAll(w + '\junk.zip');
  except
    WriteLn('not a zip: caught');
  end;
  ShellRunWait('rm', '-rf' + #10 + w + #10 + strChangeFileExt(w, '.tmp'), wt_Hide);
end.
