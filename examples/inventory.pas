// A small inventory in an SQLite database: make the table, add items with
// parameters, query, change a record, print a report.
// Run with: pasrun --console inventory.pas
var
  Db: TSQLiteDataSet;
  FileName: String;
  Total: Double;

procedure AddItem(const Name: String; Qty: Integer; Price: Double);
begin
  Db.ParamByName('name').AsString := Name;
  Db.ParamByName('qty').AsInteger := Qty;
  Db.ParamByName('price').AsFloat := Price;
  Db.ExecSQL;
end;

begin
  FileName := strMakeTempFile('.db');
  Db := TSQLiteDataSet.Create(nil);
  try
    Db.DatabaseName := FileName;
    Db.SQL.Text := 'CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL, ' +
      'qty INTEGER NOT NULL DEFAULT 0, price REAL)';
    Db.ExecSQL;

    // Values go in as parameters, never pasted into the SQL text.
    Db.SQL.Text := 'INSERT INTO items (name, qty, price) VALUES (:name, :qty, :price)';
    Db.StartTransaction;
    AddItem('Bolt M6', 400, 0.08);
    AddItem('Nut M6', 350, 0.03);
    AddItem('Hinge "Heavy"', 12, 4.5);
    AddItem('Tom''s washer', 0, 0.01);
    Db.Commit;

    // A query over one table with its primary key can be edited.
    Db.SQL.Text := 'SELECT id, name, qty, price FROM items WHERE qty < :limit ORDER BY name';
    Db.ParamByName('limit').AsInteger := 100;
    Db.Open;
    if Db.Locate('name', 'Tom''s washer', []) then begin
      Db.Edit;
      Db.FieldByName('qty').AsInteger := 250;
      Db.Post;
    end;
    Db.Close;

    // The report: every item, its value and the total.
    Db.SQL.Text := 'SELECT name, qty, price, qty * price AS value FROM items ORDER BY value DESC';
    Db.Open;
    TFloatField(Db.FieldByName('value')).DisplayFormat := '#,##0.00';
    WriteLn(PadR('Item', 16) + PadL('Qty', 6) + PadL('Value', 10));
    Total := 0;
    while not Db.Eof do begin
      WriteLn(PadR(Db.FieldByName('name').AsString, 16) + PadL(Db.FieldByName('qty').AsString, 6) +
        PadL(Db.FieldByName('value').DisplayText, 10));
      Total := Total + Db.FieldByName('value').AsFloat;
      Db.Next;
    end;
    WriteLn(IntToStr(Db.RecordCount) + ' items, worth ' + FloatToStr(Total));
  finally
    Db.Free;
    fileDelete(FileName);
  end;
end.
