{ The data set's events in their order around Open, Edit, Post, Cancel,
  Append, Insert, Delete and scrolling, on an SQLite table; a BeforePost
  that raises keeps the record in edit mode and nothing is written;
  OnNewRecord fills defaults, OnCalcFields a calculated field, and a
  field's OnValidate can refuse a value. }
var
  ds: TSQLiteDataSet;
  total: TFloatField;
  dir: String;
  refuse: Boolean;

procedure Log(const what: String; DataSet: TDataSet);
begin
  WriteLn('    ' + what + ' (state ' + IntToStr(Ord(DataSet.State)) + ')');
end;

procedure BeforeOpen(DataSet: TDataSet); begin Log('BeforeOpen', DataSet); end;
procedure AfterOpen(DataSet: TDataSet); begin Log('AfterOpen', DataSet); end;
procedure BeforeClose(DataSet: TDataSet); begin Log('BeforeClose', DataSet); end;
procedure AfterClose(DataSet: TDataSet); begin Log('AfterClose', DataSet); end;
procedure BeforeInsert(DataSet: TDataSet); begin Log('BeforeInsert', DataSet); end;
procedure AfterInsert(DataSet: TDataSet); begin Log('AfterInsert', DataSet); end;
procedure BeforeEdit(DataSet: TDataSet); begin Log('BeforeEdit', DataSet); end;
procedure AfterEdit(DataSet: TDataSet); begin Log('AfterEdit', DataSet); end;
procedure BeforeCancel(DataSet: TDataSet); begin Log('BeforeCancel', DataSet); end;
procedure AfterCancel(DataSet: TDataSet); begin Log('AfterCancel', DataSet); end;
procedure BeforeDelete(DataSet: TDataSet); begin Log('BeforeDelete ' + DataSet.FieldByName('name').AsString, DataSet); end;
procedure AfterDelete(DataSet: TDataSet); begin Log('AfterDelete', DataSet); end;
procedure BeforeScroll(DataSet: TDataSet); begin Log('BeforeScroll', DataSet); end;
procedure AfterScroll(DataSet: TDataSet); begin Log('AfterScroll at ' + IntToStr(DataSet.RecNo), DataSet); end;
procedure AfterPost(DataSet: TDataSet); begin Log('AfterPost', DataSet); end;

procedure BeforePost(DataSet: TDataSet);
begin
  Log('BeforePost', DataSet);
  if refuse then RaiseException(erCustomError, 'no posting now');
end;

procedure NewRecord(DataSet: TDataSet);
begin
  Log('OnNewRecord', DataSet);
  DataSet.FieldByName('qty').AsInteger := 1;
  DataSet.FieldByName('price').AsFloat := 2;
end;

procedure CalcFields(DataSet: TDataSet);
begin
  DataSet.FieldByName('total').AsFloat := DataSet.FieldByName('qty').AsInteger * DataSet.FieldByName('price').AsFloat;
end;

procedure ValidateQty(Sender: TField);
begin
  WriteLn('    OnValidate ' + Sender.FieldName + ' = ' + Sender.AsString);
  if Sender.AsInteger < 0 then RaiseException(erCustomError, 'quantities are not negative');
end;

procedure Rows(const what: String);
var s: TSQLiteDataSet; line: String;
begin
  s := TSQLiteDataSet.Create(nil);
  s.DatabaseName := ds.DatabaseName;
  s.SQL.Text := 'SELECT name, qty FROM items ORDER BY id';
  s.Open;
  line := what + ':';
  while not s.Eof do begin
    line := line + ' ' + s.Fields[0].AsString + '/' + s.Fields[1].AsString;
    s.Next;
  end;
  WriteLn(line);
  s.Free;
end;

procedure Step(const what: String);
begin
  WriteLn(what);
end;

begin
  dir := strMakeTempFile('.dir');
  dirForce(dir);
  ds := TSQLiteDataSet.Create(nil);
  ds.DatabaseName := dir + '/events.db';
  ds.SQL.Text := 'CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL);' +
    'INSERT INTO items (name, qty, price) VALUES (''bolt'', 5, 0.5), (''nut'', 10, 0.25)';
  ds.ExecSQL;
  ds.SQL.Text := 'SELECT id, name, qty, price FROM items ORDER BY id';

  { Fields of its own: the data fields and a calculated one. }
  with TIntegerField.Create(ds) do begin FieldName := 'id'; DataSet := ds; end;
  with TStringField.Create(ds) do begin FieldName := 'name'; Size := 0; DataSet := ds; end;
  with TIntegerField.Create(ds) do begin FieldName := 'qty'; DataSet := ds; OnValidate := @ValidateQty; end;
  with TFloatField.Create(ds) do begin FieldName := 'price'; DataSet := ds; end;
  total := TFloatField.Create(ds);
  total.FieldName := 'total';
  total.Calculated := True;
  total.DataSet := ds;

  ds.BeforeOpen := @BeforeOpen;   ds.AfterOpen := @AfterOpen;
  ds.BeforeClose := @BeforeClose; ds.AfterClose := @AfterClose;
  ds.BeforeInsert := @BeforeInsert; ds.AfterInsert := @AfterInsert;
  ds.BeforeEdit := @BeforeEdit;   ds.AfterEdit := @AfterEdit;
  ds.BeforePost := @BeforePost;   ds.AfterPost := @AfterPost;
  ds.BeforeCancel := @BeforeCancel; ds.AfterCancel := @AfterCancel;
  ds.BeforeDelete := @BeforeDelete; ds.AfterDelete := @AfterDelete;
  ds.BeforeScroll := @BeforeScroll; ds.AfterScroll := @AfterScroll;
  ds.OnNewRecord := @NewRecord;
  ds.OnCalcFields := @CalcFields;

  Step('Open');
  ds.Open;
  WriteLn('  default fields ' + IntToStr(Ord(ds.DefaultFields)) + ', total of ' + ds.FieldByName('name').AsString +
    ' = ' + total.AsString);
  Step('Next');
  ds.Next;
  WriteLn('  total of ' + ds.FieldByName('name').AsString + ' = ' + total.AsString);

  Step('Edit, set qty, Post');
  ds.Edit;
  ds.FieldByName('qty').AsInteger := 12;
  WriteLn('  total while editing = ' + total.AsString + ', modified ' + IntToStr(Ord(ds.Modified)));
  ds.Post;
  Rows('  stored');

  Step('Edit, Cancel');
  ds.Edit;
  ds.FieldByName('name').AsString := 'screw';
  ds.Cancel;
  WriteLn('  name after Cancel: ' + ds.FieldByName('name').AsString);

  Step('OnValidate refuses -1');
  ds.Edit;
  try
    ds.FieldByName('qty').AsInteger := -1;
  except
    WriteLn('  refused: ' + ExceptionParam);
  end;
  WriteLn('  qty stays ' + ds.FieldByName('qty').AsString);
  ds.Cancel;

  Step('BeforePost raises');
  refuse := True;
  ds.Edit;
  ds.FieldByName('qty').AsInteger := 99;
  try
    ds.Post;
  except
    WriteLn('  Post failed: ' + ExceptionParam);
  end;
  WriteLn('  state ' + IntToStr(Ord(ds.State)) + ', qty ' + ds.FieldByName('qty').AsString);
  Rows('  stored');
  refuse := False;
  ds.Cancel;

  Step('Append (OnNewRecord fills the defaults), Post');
  ds.Append;
  WriteLn('  RecNo while inserting ' + IntToStr(ds.RecNo) + ', total ' + total.AsString);
  ds.FieldByName('name').AsString := 'washer';
  ds.Post;
  WriteLn('  new id ' + ds.FieldByName('id').AsString + ' at ' + IntToStr(ds.RecNo) + ' of ' + IntToStr(ds.RecordCount));

  Step('First, Insert before it, Cancel');
  ds.First;
  ds.Insert;
  ds.Cancel;
  WriteLn('  back at ' + ds.FieldByName('name').AsString);

  Step('Delete');
  ds.Delete;
  WriteLn('  now at ' + ds.FieldByName('name').AsString + ', ' + IntToStr(ds.RecordCount) + ' records');
  Rows('  stored');

  Step('Close');
  ds.Close;
  ds.Free;
  ShellRunWait('rm', '-rf' + #10 + dir, wt_Hide);
end.
