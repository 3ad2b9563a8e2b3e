{ TDataSet itself, with records in memory: field definitions, the record
  methods that take an array of values, a blob stream, a lookup field into
  another data set; and from SQLite: field and index definitions read
  without opening, a parameter list of its own. }
var
  parts, orders: TDataSet;
  ds: TSQLiteDataSet;
  kind: TStringField;
  s: TStream;
  ms: TMemoryStream;
  names: TStringList;
  idx: TIndexDefs;
  params: TParams;
  i: Integer;
  bytes: String;

procedure Dump(d: TDataSet);
var line: String; k: Integer;
begin
  d.First;
  while not d.Eof do begin
    line := '  ';
    for k := 0 to d.FieldCount - 1 do line := line + d.Fields[k].DisplayText + ' | ';
    WriteLn(line);
    d.Next;
  end;
end;

begin
  parts := TDataSet.Create(nil);
  parts.FieldDefs.Add('code', ftInteger, 0, True);
  parts.FieldDefs.Add('kind', ftString, 10, False);
  parts.Open;
  parts.AppendRecord([1, 'bolt']);
  parts.AppendRecord([2, 'nut']);
  parts.First;
  parts.InsertRecord([0, Null]);
  WriteLn('parts: ' + IntToStr(parts.RecordCount) + ', first code ' + parts.FieldByName('code').AsString +
    ' kind null ' + IntToStr(Ord(parts.FieldByName('kind').IsNull)));

  orders := TDataSet.Create(nil);
  orders.FieldDefs.Add('no', ftInteger, 0, False);
  orders.FieldDefs.Add('part', ftInteger, 0, False);
  orders.FieldDefs.Add('note', ftBlob, 0, False);
  for i := 0 to orders.FieldDefs.Count - 1 do
    orders.FieldDefs.Items[i].CreateField(orders, nil, '', True);
  kind := TStringField.Create(orders);
  kind.FieldName := 'kind';
  kind.Lookup := True;
  kind.LookupDataSet := parts;
  kind.KeyFields := 'part';
  kind.LookupKeyFields := 'code';
  kind.LookupResultField := 'kind';
  kind.DataSet := orders;
  orders.Open;
  orders.AppendRecord([10, 2]);
  orders.AppendRecord([11, 1]);
  orders.Append;
  orders.SetFields([12, 7]);
  s := orders.CreateBlobStream(orders.FieldByName('note'), bmWrite);
  bytes := 'x' + #0 + 'y';
  s.Write(bytes, 3);
  s.Free;
  orders.Post;
  WriteLn('orders, with the looked-up kind:');
  Dump(orders);
  orders.Last;
  ms := TMemoryStream.Create;
  TBlobField(orders.FieldByName('note')).SaveToStream(ms);
  WriteLn('note bytes ' + IntToStr(ms.Size) + ', BlobSize ' + IntToStr(TBlobField(orders.FieldByName('note')).BlobSize));
  ms.Free;
  names := TStringList.Create;
  orders.GetFieldNames(names);
  WriteLn('field names ' + names.CommaText);

  ds := TSQLiteDataSet.Create(nil);
  ds.DatabaseName := ':memory:';
  ds.SQL.Text := 'CREATE TABLE t (id INTEGER PRIMARY KEY, code TEXT UNIQUE, a INT, b INT, seen DATETIME DEFAULT CURRENT_TIMESTAMP);' +
    'CREATE INDEX ab ON t (a, b)';
  ds.ExecSQL;
  ds.SQL.Text := 'SELECT * FROM t';
  ds.FieldDefs.Update;
  ds.FieldDefs.GetItemNames(names);
  WriteLn('definitions before Open: ' + names.CommaText + ', seen is ' + IntToStr(Ord(ds.FieldDefs.Find('seen').DataType)));
  idx := TIndexDefs.Create(ds);
  idx.Update;
  for i := 0 to idx.Count - 1 do
    WriteLn('  index ' + idx.Items[i].Name + ': ' + idx.Items[i].Fields + ' options ' + IntToStr(idx.Items[i].Options));
  WriteLn('  index for a: ' + idx.GetIndexForFields('a', False).Name);
  idx.Free;
  ds.Open;
  ds.Append;
  ds.FieldByName('code').AsString := 'k1';
  ds.Post;
  WriteLn('default filled in: ' + IntToStr(Ord(not ds.FieldByName('seen').IsNull)) + ', id index field ' +
    IntToStr(Ord(ds.FieldByName('id').IsIndexField)) + ', LastInsertRowId ' + IntToStr(ds.LastInsertRowId));

  params := TParams.Create;
  params.ParseSQL('UPDATE t SET a = :a, b = :b WHERE code = :code', True);
  params.ParamByName('a').AsInteger := 1;
  params.ParamByName('b').Value := 2;
  params.ParamByName('code').AsString := 'k1';
  ds.Close;
  ds.SQL.Text := 'UPDATE t SET a = :a, b = :b WHERE code = :code';
  ds.Params.AssignValues(params);
  WriteLn('update changed ' + IntToStr(ds.ExecSQL));
  ds.SQL.Text := 'SELECT a + b AS sum FROM t';
  ds.Open;
  WriteLn('a + b = ' + ds.FieldByName('sum').AsString);
  params.Free;
  names.Free;
  ds.Free;
  orders.Free;
  parts.Free;
end.
