{ Filter texts and OnFilterRecord, Locate (exact, without case, a partial
  key, two fields), Lookup, and FindFirst/FindNext over the filter while
  Filtered is off. }
var
  ds: TSQLiteDataSet;
  keys: array of Variant;
  v: Variant;
  minQty: Integer;

procedure List(const what: String);
var line: String;
begin
  line := what + ' (' + IntToStr(ds.RecordCount) + '):';
  ds.First;
  while not ds.Eof do begin
    line := line + ' ' + ds.FieldByName('name').AsString;
    ds.Next;
  end;
  WriteLn(line);
end;

procedure EnoughOnly(DataSet: TDataSet; var Accept: Boolean);
begin
  Accept := DataSet.FieldByName('qty').AsInteger >= minQty;
end;

procedure TryFilter(const text: String);
begin
  try
    ds.Filter := text;
    List('  ' + text);
  except
    WriteLn('  ' + text + ': ' + ExceptionParam);
  end;
end;

begin
  ds := TSQLiteDataSet.Create(nil);
  ds.DatabaseName := ':memory:';
  ds.SQL.Text := 'CREATE TABLE parts (id INTEGER PRIMARY KEY, name TEXT, kind TEXT, qty INTEGER, price REAL)';
  ds.ExecSQL;
  ds.SQL.Text := 'INSERT INTO parts (name, kind, qty, price) VALUES ' +
    '(''Bolt M6'', ''bolt'', 40, 0.1), (''Bolt M8'', ''bolt'', 5, 0.15), (''Nut M6'', ''nut'', 100, 0.02), ' +
    '(''Washer'', NULL, 0, 0.01), (''Hinge'', ''hardware'', 12, 3.5)';
  WriteLn('inserted ' + IntToStr(ds.ExecSQL));
  ds.SQL.Text := 'SELECT * FROM parts ORDER BY id';
  ds.Open;
  List('all');

  WriteLn('filters:');
  ds.Filtered := True;
  TryFilter('qty > 10');
  TryFilter('kind = ''bolt'' and price < 0.12');
  TryFilter('name = ''Bolt*''');
  TryFilter('name like ''%m6''');
  TryFilter('kind is null or qty = 0');
  TryFilter('kind in (''nut'', ''hardware'')');
  TryFilter('not (qty * price > 1)');
  TryFilter('upper(kind) = ''BOLT''');
  TryFilter('colour = ''red''');
  TryFilter('qty > ');
  ds.Filter := '';
  List('  empty filter');

  minQty := 12;
  ds.OnFilterRecord := @EnoughOnly;
  List('  OnFilterRecord qty >= 12');
  ds.Filter := 'kind <> ''hardware''';
  List('  and a filter text');
  ds.Filtered := False;
  List('  Filtered off');

  WriteLn('Locate:');
  WriteLn('  Hinge ' + IntToStr(Ord(ds.Locate('name', 'Hinge', []))) + ' at ' + IntToStr(ds.RecNo));
  WriteLn('  hinge ' + IntToStr(Ord(ds.Locate('name', 'hinge', []))));
  WriteLn('  hinge without case ' + IntToStr(Ord(ds.Locate('name', 'hinge', [loCaseInsensitive]))) + ' at ' + IntToStr(ds.RecNo));
  WriteLn('  nut partial ' + IntToStr(Ord(ds.Locate('name', 'nut', [loCaseInsensitive, loPartialKey]))) + ' -> ' +
    ds.FieldByName('name').AsString);
  WriteLn('  qty ''5'' ' + IntToStr(Ord(ds.Locate('qty', '5', []))) + ' -> ' + ds.FieldByName('name').AsString);
  SetLength(keys, 2);
  keys[0] := 'bolt';
  keys[1] := 40;
  v := keys;
  WriteLn('  kind;qty ' + IntToStr(Ord(ds.Locate('kind;qty', v, []))) + ' -> ' + ds.FieldByName('name').AsString);
  WriteLn('  null kind ' + IntToStr(Ord(ds.Locate('kind', Null, []))) + ' -> ' + ds.FieldByName('name').AsString);
  WriteLn('  missing ' + IntToStr(Ord(ds.Locate('name', 'Gear', []))) + ', still at ' + ds.FieldByName('name').AsString);
  try
    ds.Locate('colour', 'red', []);
  except
    WriteLn('  ' + ExceptionParam);
  end;

  WriteLn('Lookup:');
  v := ds.Lookup('name', 'Nut M6', 'price');
  WriteLn('  price of Nut M6: ' + FloatToStr(v) + ', still at ' + ds.FieldByName('name').AsString);
  v := ds.Lookup('name', 'Hinge', 'kind;qty');
  WriteLn('  kind;qty of Hinge: ' + v[0] + ' ' + IntToStr(v[1]));
  v := ds.Lookup('name', 'Gear', 'price');
  WriteLn('  Gear: null ' + IntToStr(Ord(VarIsNull(v))));

  WriteLn('FindFirst/FindNext with the filter off:');
  ds.Filter := 'price < 0.12';
  ds.OnFilterRecord := nil;
  if ds.FindFirst then
    repeat
      WriteLn('  found ' + ds.FieldByName('name').AsString);
    until not ds.FindNext;
  WriteLn('  Found ' + IntToStr(Ord(ds.Found)) + ', Filtered ' + IntToStr(Ord(ds.Filtered)) + ', records ' + IntToStr(ds.RecordCount));
  if ds.FindLast then WriteLn('  last ' + ds.FieldByName('name').AsString);
  if ds.FindPrior then WriteLn('  prior ' + ds.FieldByName('name').AsString);
  ds.Free;
end.
