// Double and Extended expressions of several operators per statement:
// integers and Extended literals mixed into Doubles, rounding to Double at
// each assignment, infinities and NaN in comparisons, and records in a
// dynamic array updated through their fields.
type
  TParticle = record
    X, Y, VX, VY: Double;
  end;
var Ps: array of TParticle;
    Big, Inf, NegInf, NaN, Zero: Double;
    I, Step: Integer;
    E: Double;
    Ext: Extended;

function Describe(V: Double): String;
begin
  Result := '';
  if V < 0.0 then Result := Result + '<0 ';
  if V > 0.0 then Result := Result + '>0 ';
  if V = V then Result := Result + '=self ';
  if V <> V then Result := Result + '<>self ';
  if V >= 1.0e308 then Result := Result + '>=1e308 ';
  if V <= -1.0e308 then Result := Result + '<=-1e308 ';
  if V < 1 then Result := Result + '<1 ';
end;

procedure Integral;
var K: Integer;
    X, H, Sum: Double;
begin
  Sum := 0.0;
  H := 1.0 / 2000;
  for K := 0 to 1999 do
  begin
    X := (K + 0.5) * H;
    Sum := Sum + 4.0 / (1.0 + X * X);
  end;
  Sum := Sum * H;
  WriteLn('pi ~ ' + FloatToStr(Sum));
  X := 0.1;
  X := X * 3 - 0.3;
  WriteLn('0.1*3-0.3 = ' + FloatToStr(X));
end;

begin
  Integral;
  Big := 1.0e308;
  Zero := 0.0;
  Inf := Big * 10.0;
  NegInf := -Inf;
  NaN := Inf - Inf;
  WriteLn('Inf: ' + Describe(Inf));
  WriteLn('-Inf: ' + Describe(NegInf));
  WriteLn('NaN: ' + Describe(NaN));
  WriteLn('0: ' + Describe(Zero));
  Ext := 1.0e4000;
  E := Ext;
  WriteLn('Extended beyond Double: ' + Describe(E));
  SetLength(Ps, 50);
  for I := 0 to 49 do
  begin
    Ps[I].X := I * 0.5;
    Ps[I].Y := I * 0.25;
    Ps[I].VX := 1.0;
    Ps[I].VY := -0.5;
  end;
  for Step := 1 to 30 do
    for I := 0 to 49 do
    begin
      Ps[I].VY := Ps[I].VY - 0.01;
      Ps[I].X := Ps[I].X + Ps[I].VX * 0.1;
      Ps[I].Y := Ps[I].Y + Ps[I].VY * 0.1;
      if Ps[I].Y < 0.0 then
      begin
        Ps[I].Y := -Ps[I].Y;
        Ps[I].VY := -Ps[I].VY * 0.9;
      end;
    end;
  E := 0.0;
  for I := 0 to 49 do E := E + Ps[I].VY * Ps[I].VY + Ps[I].X;
  WriteLn('records: ' + FloatToStr(E) + ' ' + FloatToStr(Ps[7].Y) + ' ' + FloatToStr(Ps[49].VY));
end.
