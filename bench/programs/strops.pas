// Copy, Pos, Length and character access in loops.
var s, w: String;
    i, j, n, count, vowels: Integer;
    c: Char;
begin
  s := '';
  for i := 1 to 200 do s := s + 'alpha beta gamma delta ';
  n := Length(s);
  count := 0;
  vowels := 0;
  for j := 1 to 100 do
  begin
    i := 1;
    while i <= n do
    begin
      c := s[i];
      if (c = 'a') or (c = 'e') then vowels := vowels + 1;
      i := i + 1;
    end;
    w := s;
    while Pos(' ', w) > 0 do
    begin
      i := Pos(' ', w);
      if Copy(w, 1, i - 1) = 'gamma' then count := count + 1;
      w := Copy(w, i + 1, Length(w));
    end;
  end;
  if (count <> 20000) or (vowels <> 100 * 200 * 8) then RaiseException(erCustomError, 'wrong result');
end.
