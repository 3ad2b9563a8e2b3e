// with on array elements changes the element itself; with on a new object
// with try/finally and Free inside.
type
  TVec = record
    X, Y: Integer;
  end;
var
  Pts: array of TVec;
  Fixed: array[1..2] of TVec;
  I: Integer;
begin
  SetLength(Pts, 3);
  I := 2;
  with Pts[I] do
  begin
    X := 5;
    Y := X * 2;
  end;
  with Fixed[2] do
    X := 7;
  WriteLn(IntToStr(Pts[2].X) + ' ' + IntToStr(Pts[2].Y) + ' ' + IntToStr(Fixed[2].X) + ' ' + IntToStr(Pts[1].X));
  with TStringList.Create do
    try
      Add('one');
      Add('two');
      WriteLn(IntToStr(Count) + ' ' + Strings[1]);
    finally
      Free;
    end;
end.
