{ An SQLite file in a temporary folder: a table made with ExecSQL, rows
  inserted with parameters (a text with quotes and SQL in it, a blob with a
  zero byte), then read back with navigation both ways and the fields'
  types and conversions. }
var
  ds: TSQLiteDataSet;
  dir, blob: String;

procedure Show;
begin
  WriteLn('  ' + IntToStr(ds.RecNo) + ': ' + ds.FieldByName('name').AsString +
    ' qty=' + ds.FieldByName('qty').AsString + ' price=' + ds.FieldByName('price').DisplayText);
end;

procedure Flags(const what: String);
var s: String;
begin
  s := what + ': RecNo=' + IntToStr(ds.RecNo);
  if ds.Bof then s := s + ' Bof';
  if ds.Eof then s := s + ' Eof';
  WriteLn(s);
end;

function B(v: Boolean): String;
begin
  if v then Result := 'yes' else Result := 'no';
end;

procedure Add(const name: String; qty: Integer; price: Double);
begin
  ds.ParamByName('name').AsString := name;
  ds.ParamByName('qty').AsInteger := qty;
  ds.ParamByName('price').AsFloat := price;
  ds.ParamByName('pic').Clear;
  ds.ExecSQL;
end;

begin
  dir := strMakeTempFile('.dir');
  dirForce(dir);
  ds := TSQLiteDataSet.Create(nil);
  try
    ds.DatabaseName := dir + '/stock.db';
    ds.SQL.Text := 'CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, ' +
      'qty INTEGER, price REAL, added DATE, pic BLOB, note TEXT)';
    WriteLn('create changed ' + IntToStr(ds.ExecSQL));

    ds.SQL.Text := 'INSERT INTO items (name, qty, price, pic, added) VALUES (:name, :qty, :price, :pic, ''2024-03-01'')';
    WriteLn('parameters: ' + IntToStr(ds.Params.Count) + ' ' + ds.Params.Items[0].Name);
    blob := 'P' + #0 + 'N' + #255 + 'G';
    ds.ParamByName('name').AsString := 'O''Brien''s bolt''); DROP TABLE items; --';
    ds.ParamByName('qty').AsInteger := 5;
    ds.ParamByName('price').AsFloat := 0.25;
    ds.ParamByName('pic').AsBlob := blob;
    WriteLn('insert changed ' + IntToStr(ds.ExecSQL));
    Add('nut', 120, 0.05);
    Add('washer', 0, 0.01);
    Add('hinge', 12, 3.5);

    ds.SQL.Text := 'SELECT * FROM items ORDER BY id';
    ds.Open;
    WriteLn('records ' + IntToStr(ds.RecordCount) + ', fields ' + IntToStr(ds.FieldCount));
    WriteLn('text: ' + ds.FieldByName('name').AsString);
    WriteLn('blob: ' + IntToStr(ds.FieldByName('pic').Size) + ' ' + IntToStr(Length(ds.FieldByName('pic').AsString)) +
      ' bytes, same=' + B(ds.FieldByName('pic').AsString = blob) + ', shown ' + ds.FieldByName('pic').DisplayText);
    WriteLn('types: ' + IntToStr(Ord(ds.FieldByName('id').DataType)) + ' ' + IntToStr(Ord(ds.FieldByName('name').DataType)) +
      ' ' + IntToStr(Ord(ds.FieldByName('price').DataType)) + ' ' + IntToStr(Ord(ds.FieldByName('added').DataType)));
    WriteLn('name size ' + IntToStr(ds.FieldByName('name').Size) + ', required ' + B(ds.FieldByName('name').Required) +
      ', id required ' + B(ds.FieldByName('id').Required));
    WriteLn('date: ' + ds.FieldByName('added').AsString + ' = ' + FormatDateTime('dd.mm.yyyy', ds.FieldByName('added').AsDateTime));
    WriteLn('null: ' + B(ds.FieldByName('note').IsNull) + ' [' + ds.FieldByName('note').AsString + ']');
    WriteLn('as float ' + FloatToStr(ds.FieldByName('qty').AsFloat) + ', as string ' + ds.FieldByName('price').AsString);

    Flags('opened');
    ds.Next; Show;
    ds.Next; Show;
    ds.Next; Show;
    Flags('last record');
    ds.Next;
    Flags('next past the end');
    ds.Prior; Show;
    ds.First;
    Flags('first');
    ds.Prior;
    Flags('prior before the start');
    WriteLn('moved ' + IntToStr(ds.MoveBy(2))); Show;
    WriteLn('moved ' + IntToStr(ds.MoveBy(10)));
    Flags('after MoveBy(10)');
    WriteLn('moved ' + IntToStr(ds.MoveBy(-10)));
    Flags('after MoveBy(-10)');
    ds.RecNo := 3; Show;
    ds.Last;
    Flags('last');
    WriteLn('backwards:');
    while not ds.Bof do begin
      Show;
      ds.Prior;
    end;
    WriteLn('FieldValues: ' + ds.FieldValues['name'] + ' ' + IntToStr(ds.FieldValues['qty']));
    ds.Close;
    WriteLn('closed: active=' + B(ds.Active) + ' fields=' + IntToStr(ds.FieldCount));
  finally
    ds.Free;
  end;
  ShellRunWait('rm', '-rf' + #10 + dir, wt_Hide);
end.
