// Nested loops over a static and a dynamic array (a 100x100 matrix each).
var a: array[0..9999] of Integer;
    b: array of Integer;
    i, j, k, s: Integer;
begin
  SetLength(b, 10000);
  for i := 0 to 99 do
    for j := 0 to 99 do
    begin
      a[i * 100 + j] := i + j;
      b[i * 100 + j] := i - j;
    end;
  s := 0;
  for k := 1 to 40 do
    for i := 0 to 99 do
      for j := 0 to 99 do
      begin
        a[i * 100 + j] := a[i * 100 + j] + b[j * 100 + i];
        s := s + a[i * 100 + j] and 1023;
      end;
  if s < 0 then RaiseException(erCustomError, 'wrong result');
end.
