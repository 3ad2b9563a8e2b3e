// Several integer operators per statement: div, mod, shifts, comparisons.
var i, s, t: Integer;
begin
  s := 0;
  t := 0;
  for i := 1 to 5000000 do
  begin
    s := (s + i * 3) mod 1000003 + (i div 7) mod 13;
    t := t xor ((i shl 2) + (s shr 3)) and 65535;
    if (s > t) and (i mod 5 <> 0) then t := t + 1;
  end;
  if s + t < 0 then RaiseException(erCustomError, 'wrong result');
end.
