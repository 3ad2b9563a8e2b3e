{ Two processes write one database at once, each in many short
  transactions: the one that finds the database busy waits for the other
  (BusyTimeout) instead of failing, and no row is lost. The writers are
  scripts made here, run by this same program. }
var
  dir, db: String;
  src, log: TStringList;
  ds: TSQLiteDataSet;

procedure MakeWriter(const tag: String);
begin
  src.Clear;
  src.Add('var ds: TSQLiteDataSet; i, rows: Integer;');
  src.Add('begin');
  src.Add('  ds := TSQLiteDataSet.Create(nil);');
  src.Add('  ds.DatabaseName := ''' + db + ''';');
  src.Add('  ds.BusyTimeout := 20000;');
  src.Add('  ds.SQL.Text := ''INSERT INTO hits (writer, n) VALUES (:w, :n)'';');
  src.Add('  rows := 0;');
  src.Add('  try');
  src.Add('    for i := 1 to 200 do begin');
  src.Add('      ds.StartTransaction;');
  src.Add('      ds.ParamByName(''w'').AsString := ''' + tag + ''';');
  src.Add('      ds.ParamByName(''n'').AsInteger := i;');
  src.Add('      rows := rows + ds.ExecSQL;');
  src.Add('      ds.Commit;');
  src.Add('    end;');
  src.Add('    WriteLn(''writer ' + tag + ': '' + IntToStr(rows) + '' rows'');');
  src.Add('  except');
  src.Add('    WriteLn(''writer ' + tag + ' failed: '' + ExceptionParam);');
  src.Add('  end;');
  src.Add('  ds.Free;');
  src.Add('end.');
  src.SaveToFile(dir + '/writer_' + tag + '.pas');
end;

procedure ShowLog(const tag: String);
begin
  log.LoadFromFile(dir + '/writer_' + tag + '.log');
  WriteLn(strTrim(log.Text));
end;

begin
  dir := strMakeTempFile('.dir');
  dirForce(dir);
  db := dir + '/shared.db';
  ds := TSQLiteDataSet.Create(nil);
  ds.DatabaseName := db;
  ds.SQL.Text := 'CREATE TABLE hits (id INTEGER PRIMARY KEY, writer TEXT, n INTEGER)';
  ds.ExecSQL;
  src := TStringList.Create;
  log := TStringList.Create;
  MakeWriter('a');
  MakeWriter('b');
  ShellRunWait('sh', '-c' + #10 +
    'cd "$1" && "$0" --console writer_a.pas > writer_a.log 2>&1 & ' +
    'cd "$1" && "$0" --console writer_b.pas > writer_b.log 2>&1 & wait' + #10 +
    Application.ExeName + #10 + dir, wt_Hide);
  ShowLog('a');
  ShowLog('b');
  ds.SQL.Text := 'SELECT writer, count(*) AS rows, count(DISTINCT n) AS distinct_n, sum(n) AS total ' +
    'FROM hits GROUP BY writer ORDER BY writer';
  ds.Open;
  while not ds.Eof do begin
    WriteLn(ds.FieldByName('writer').AsString + ': ' + ds.FieldByName('rows').AsString + ' rows, ' +
      ds.FieldByName('distinct_n').AsString + ' distinct, sum ' + ds.FieldByName('total').AsString);
    ds.Next;
  end;
  ds.Free;
  src.Free;
  log.Free;
  ShellRunWait('rm', '-rf' + #10 + dir, wt_Hide);
end.
