// Value rules of the executor as a script sees them.
type
  TShade = (Red, Green, Blue);
  TShades = set of TShade;
  TPt = record x, y: Integer; name: String; end;
  TWeek = array[1..7] of Integer;
  TIntFunc = function(x: Integer): Integer;

function Twice(x: Integer): Integer;
begin
  Result := x * 2;
end;

var
  b: Byte; c: Cardinal; i: Integer; x: Int64;
  a1, a2: array of Integer;
  w: TWeek;
  cs: TShades;
  p, q: TPt;
  v: Variant;
  f: TIntFunc;
  s: String;
begin
  b := 255; b := b + 1; WriteLn(IntToStr(b));
  c := 0; c := c - 1; WriteLn(IntToStr(c));
  i := -7; WriteLn(IntToStr(i div 2) + ' ' + IntToStr(i mod 2) + ' ' + IntToStr(7 / 2));
  i := 1; i := i shl 31; WriteLn(IntToStr(i));
  x := 3000000000; x := x * 4; WriteLn(IntToStr(x));
  WriteLn(FloatToStr(1.5 * 3) + ' ' + IntToStr(Round(2.5)) + ' ' + IntToStr(Trunc(-3.9)));
  s := 'Hello'; s[1] := 'J'; WriteLn(s + ' ' + Copy(s, 2, 3) + ' ' + IntToStr(Pos('l', s)));
  SetLength(a1, 2); a2 := a1; a2[0] := 42; WriteLn(IntToStr(a1[0]) + ' ' + IntToStr(Length(a1)));
  w[7] := 5; WriteLn(IntToStr(Low(w)) + '..' + IntToStr(High(w)) + ' ' + IntToStr(w[7]));
  cs := [Red]; Include(cs, Blue); if Blue in cs then WriteLn('blue in set');
  p.x := 1; p.name := 'p'; q := p; q.x := 2; WriteLn(IntToStr(p.x) + IntToStr(q.x) + q.name);
  v := 40; v := v + 2; WriteLn(IntToStr(v));
  f := @Twice; WriteLn(IntToStr(f(21)));
  WriteLn(Padl('7', 3) + '|' + Padz('7', 3) + '|' + UpperCase('abc'));
end.
