// A simulation over a dynamic array of records: 2,000 particles with four
// Double fields, updated for 300 steps.
type
  TParticle = record
    X, Y, VX, VY: Double;
  end;
var ps: array of TParticle;
    i, step: Integer;
    e: Double;
begin
  SetLength(ps, 2000);
  for i := 0 to 1999 do
  begin
    ps[i].X := i * 0.5;
    ps[i].Y := i * 0.25;
    ps[i].VX := 1.0;
    ps[i].VY := -0.5;
  end;
  for step := 1 to 300 do
    for i := 0 to 1999 do
    begin
      ps[i].VY := ps[i].VY - 0.01;
      ps[i].X := ps[i].X + ps[i].VX * 0.1;
      ps[i].Y := ps[i].Y + ps[i].VY * 0.1;
      if ps[i].Y < 0.0 then
      begin
        ps[i].Y := -ps[i].Y;
        ps[i].VY := -ps[i].VY * 0.9;
      end;
    end;
  e := 0.0;
  for i := 0 to 1999 do e := e + ps[i].VY * ps[i].VY;
  if e < 0.0 then RaiseException(erCustomError, 'wrong result');
end.
