{ Errors a script meets, with the class library's texts: a missing field,
  writing outside edit mode, a closed data set, a required field, a value
  out of range, conversions, members without raw record buffers; and from
  SQLite: a damaged database file, a failed statement, a missing
  parameter. }
var
  ds: TSQLiteDataSet;
  dir: String;
  n: Integer;

procedure Expect(const what: String);
begin
  WriteLn(what + ': ' + ExceptionParam);
end;

begin
  dir := strMakeTempFile('.dir');
  dirForce(dir);
  ds := TSQLiteDataSet.Create(nil);
  ds.DatabaseName := dir + '/e.db';
  ds.SQL.Text := 'CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL, small SMALLINT, flag BOOLEAN);' +
    'INSERT INTO t (name, small, flag) VALUES (''x'', 7, 1)';
  ds.ExecSQL;
  ds.SQL.Text := 'SELECT * FROM t';

  try ds.FieldByName('name'); except Expect('closed, no fields'); end;
  ds.Open;
  try ds.FieldByName('nom'); except Expect('missing field'); end;
  try ds.FieldByName('name').AsString := 'y'; except Expect('browse mode'); end;
  try ds.Post; except Expect('Post in browse mode'); end;
  ds.Edit;
  try ds.FieldByName('small').AsInteger := 40000; except Expect('SmallInt range'); end;
  try ds.FieldByName('small').AsString := 'seven'; except Expect('not a number'); end;
  try ds.FieldByName('flag').AsString := 'maybe'; except Expect('not a boolean'); end;
  try ds.FieldByName('flag').AsDateTime := 1; except Expect('wrong type'); end;
  ds.FieldByName('flag').AsString := 'f';
  WriteLn('flag from ''f'': ' + ds.FieldByName('flag').AsString);
  ds.FieldByName('name').Clear;
  try ds.Post; except Expect('required'); end;
  ds.Cancel;
  try ds.ActiveBuffer; except Expect('ActiveBuffer'); end;
  try n := ds.RecordSize; except Expect('RecordSize'); end;
  try ds.FieldByName('name').GetData(''); except Expect('GetData'); end;
  ds.Close;
  try ds.First; except Expect('closed'); end;
  try ds.Edit; except Expect('Edit closed'); end;

  ds.SQL.Text := 'SELEC * FROM t';
  try ds.Open; except Expect('syntax'); end;
  ds.SQL.Text := 'INSERT INTO t (name) VALUES (:name)';
  try ds.Open; except Expect('Open on an INSERT'); end;
  ds.Params.Clear;
  try ds.ExecSQL; except Expect('missing parameter'); end;
  ds.SQL.Text := 'INSERT INTO t (name) VALUES (NULL)';
  try ds.ExecSQL; except Expect('constraint'); end;
  ds.SQL.Text := 'SELECT * FROM t';
  ds.Open;
  WriteLn('still usable: ' + IntToStr(ds.RecordCount) + ' record');
  ds.Free;

  { Not a database: text in the file. }
  fileLog(dir + '/damaged.db', 'this is no database, only text that fills the first page of the file ...');
  ds := TSQLiteDataSet.Create(nil);
  ds.DatabaseName := dir + '/damaged.db';
  ds.SQL.Text := 'SELECT * FROM sqlite_master';
  try ds.Open; except Expect('damaged file'); end;
  WriteLn('active ' + IntToStr(Ord(ds.Active)));
  ds.DatabaseName := '';
  try ds.Open; except Expect('no database name'); end;
  ds.Free;
  ShellRunWait('rm', '-rf' + #10 + dir, wt_Hide);
end.
