// Floating point: a midpoint-rule integral and a damped oscillator.
var i: Integer;
    x, h, sum, p, v, dt: Double;
begin
  sum := 0.0;
  h := 1.0 / 2000000;
  for i := 0 to 1999999 do
  begin
    x := (i + 0.5) * h;
    sum := sum + 4.0 / (1.0 + x * x);
  end;
  sum := sum * h;
  p := 1.0;
  v := 0.0;
  dt := 0.001;
  for i := 1 to 1000000 do
  begin
    v := v - (p * 4.0 + v * 0.1) * dt;
    p := p + v * dt;
  end;
  if Abs(sum - 3.14159265) > 0.0001 then RaiseException(erCustomError, 'wrong result');
end.
