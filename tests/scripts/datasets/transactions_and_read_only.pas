{ A transaction rolled back (the open data set reads its records anew) and
  one committed; queries whose records cannot be written refuse Edit,
  Append and Delete with the reason; a table without a primary key is
  written through its rowid. }
var
  ds, other: TSQLiteDataSet;
  dir: String;

function Stored: String;
begin
  other.SQL.Text := 'SELECT name FROM stock ORDER BY id';
  other.Open;
  Result := '';
  while not other.Eof do begin
    Result := Result + ' ' + other.Fields[0].AsString;
    other.Next;
  end;
  other.Close;
end;

procedure TryEdit(const sql: String);
begin
  ds.Close;
  ds.SQL.Text := sql;
  ds.Open;
  WriteLn(sql + ': CanModify ' + IntToStr(Ord(ds.CanModify)));
  try
    ds.Edit;
    WriteLn('  Edit worked');
    ds.Cancel;
  except
    WriteLn('  Edit: ' + ExceptionParam);
  end;
  try
    ds.Append;
    WriteLn('  Append worked');
    ds.Cancel;
  except
    WriteLn('  Append: ' + ExceptionParam);
  end;
end;

begin
  dir := strMakeTempFile('.dir');
  dirForce(dir);
  ds := TSQLiteDataSet.Create(nil);
  other := TSQLiteDataSet.Create(nil);
  ds.DatabaseName := dir + '/t.db';
  other.DatabaseName := dir + '/t.db';
  ds.SQL.Text := 'CREATE TABLE stock (id INTEGER PRIMARY KEY, name TEXT); CREATE TABLE log (msg TEXT, at INTEGER);' +
    'INSERT INTO stock (name) VALUES (''a''), (''b''); INSERT INTO log VALUES (''start'', 1)';
  ds.ExecSQL;

  ds.SQL.Text := 'SELECT * FROM stock';
  ds.Open;
  WriteLn('in transaction ' + IntToStr(Ord(ds.InTransaction)));
  ds.StartTransaction;
  WriteLn('in transaction ' + IntToStr(Ord(ds.InTransaction)) + ', shared by the other data set ' +
    IntToStr(Ord(other.InTransaction)));
  ds.Append;
  ds.FieldByName('name').AsString := 'c';
  ds.Post;
  ds.First;
  ds.Delete;
  WriteLn('before Rollback: ' + IntToStr(ds.RecordCount) + ' records, stored' + Stored);
  ds.Rollback;
  WriteLn('after Rollback: ' + IntToStr(ds.RecordCount) + ' records, stored' + Stored + ', at ' +
    ds.FieldByName('name').AsString);
  try
    ds.Commit;
  except
    WriteLn('Commit without a transaction: ' + ExceptionParam);
  end;
  ds.StartTransaction;
  ds.Append;
  ds.FieldByName('name').AsString := 'kept';
  ds.Post;
  ds.Commit;
  WriteLn('after Commit: stored' + Stored);

  TryEdit('SELECT count(*) FROM stock');
  TryEdit('SELECT s.name, l.msg FROM stock s, log l');
  TryEdit('SELECT msg FROM log');
  TryEdit('SELECT name FROM stock');
  TryEdit('SELECT rowid, msg FROM log');
  ds.Edit;
  ds.FieldByName('msg').AsString := 'started';
  ds.Post;
  ds.Append;
  ds.FieldByName('msg').AsString := 'more';
  ds.Post;
  WriteLn('  new rowid ' + ds.FieldByName('rowid').AsString + ', rowid read-only ' +
    IntToStr(Ord(ds.FieldByName('rowid').ReadOnly)));
  ds.First;
  ds.Delete;
  other.SQL.Text := 'SELECT msg FROM log';
  other.Open;
  WriteLn('  log now: ' + other.FieldByName('msg').AsString + ', ' + IntToStr(other.RecordCount) + ' row');
  other.Close;
  try
    ds.Delete;
    ds.Delete;
  except
    WriteLn('  ' + ExceptionParam);
  end;
  ds.Free;
  other.Free;
  ShellRunWait('rm', '-rf' + #10 + dir, wt_Hide);
end.
