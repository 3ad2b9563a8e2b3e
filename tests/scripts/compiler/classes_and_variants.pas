// Host classes: constructors with the hidden type number, methods,
// properties, the default array property, with, is, as and casts.
var
  L: TStringList;
  i, n: Integer;
  s: String;
  v: Variant;
  o: TObject;
procedure Show(const s: String);
begin
  WriteLn(s);
end;
begin
  L := TStringList.Create;
  try
    L.Add('banana');
    L.Add('apple');
    L.Add('cherry');
    L.Sort;
    for i := 0 to L.Count - 1 do Show(IntToStr(i) + ': ' + L[i]);
    L.Strings[0] := 'APPLE';
    Show(L.Text);
    n := L.IndexOf('cherry');
    Show('idx ' + IntToStr(n));
    with L do begin Add('date'); Show(IntToStr(Count)); end;
    o := L;
    if o is TStringList then Show('is list');
    Show(TStringList(o).Strings[1]);
    Show((o as TStringList).Strings[2]);
  finally
    L.Free;
  end;
  v := 5;
  v := v + 2.5;
  Show(FloatToStr(v));
  s := IntToStr(42);
  Show(s);
end.
