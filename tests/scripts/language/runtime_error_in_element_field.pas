// An index outside a dynamic array of records, inside an expression that
// reads and writes fields of its elements, stops the script at that line.
type
  TParticle = record
    X, VX: Double;
  end;
var Ps: array of TParticle;
    I: Integer;
begin
  SetLength(Ps, 3);
  for I := 0 to 3 do
  begin
    WriteLn('step ' + IntToStr(I));
    Ps[I].X := Ps[I].X + Ps[I].VX * 0.5 + I;
  end;
end.
