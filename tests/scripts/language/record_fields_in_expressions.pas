// Fields of elements of global record arrays read inside longer
// expressions (each into a temporary of its own): Double, Integer, Byte and
// String fields, static and dynamic arrays, a field read into a temporary
// of another type; an index out of range and a nil dynamic array in the
// middle of such an expression, caught, and the variables they leave as
// they were.
type
  TItem = record
    X, V: Double;
    N: Integer;
    B: Byte;
    S: string;
  end;
var
  Items: array of TItem;
  Fixed: array[0..3] of TItem;
  Empty: array of TItem;
  I, Total: Integer;
  Sum: Double;
  Text: string;

function Caught(const What: string): string;
begin
  Result := What + ': ' + ExceptionToString(ExceptionType, ExceptionParam);
end;

begin
  SetLength(Items, 5);
  for I := 0 to 4 do
  begin
    Items[I].X := I * 1.5;
    Items[I].V := 0.25 - I;
    Items[I].N := I * 3 - 4;
    Items[I].B := I * 60;
    Items[I].S := 'item' + IntToStr(I);
    Fixed[I mod 4].X := I + 0.5;
    Fixed[I mod 4].N := I * I;
  end;
  for I := 0 to 4 do
  begin
    Items[I].X := Items[I].X + Items[I].V * 0.5;
    Items[I].V := -Items[I].V * 0.75 + Items[I].X;
  end;
  Sum := 0.0;
  Total := 0;
  for I := 0 to 4 do
  begin
    Sum := Sum + Items[I].X * Items[I].V - Items[I].N;
    Total := Total + Items[I].N * 2 + Items[I].B;
  end;
  WriteLn('dynamic ' + FloatToStr(Sum) + ' ' + IntToStr(Total));
  Sum := 0.0;
  for I := 0 to 3 do
    Sum := Sum + Fixed[I].X * 2.0 + Fixed[I].N;
  WriteLn('static ' + FloatToStr(Sum));
  Text := '';
  for I := 4 downto 2 do
    Text := Text + Items[I].S + '/' + IntToStr(Items[I].N) + ' ';
  WriteLn('strings ' + Text);
  Sum := 1.0;
  try
    I := 5;
    Sum := Sum + Items[I].X * 2.0 + Items[I - 5].V;
  except
    WriteLn(Caught('past the end'));
  end;
  try
    I := -1;
    Sum := Sum + Items[I + 1].X * Items[I].V;
  except
    WriteLn(Caught('negative'));
  end;
  try
    I := 0;
    Sum := Sum + Empty[I].X * 3.0;
  except
    WriteLn(Caught('nil array'));
  end;
  WriteLn('left ' + FloatToStr(Sum));
end.
