// Double and Extended calculations and assignments on locals, globals,
// fields, var parameters and constants give the results of one rounding
// from Extended precision: a product whose double rounding differs from a
// direct one, Integer and Extended operands mixed in, an Extended too large
// for a Double, NaN, and the errors of a division by zero.
type
  TFloat = Double;
  TCell = record
    V: Double;
    E: Extended;
  end;
var
  GA, GB, GX: Double;
  GE: Extended;
  GF: TFloat;
  Cells: array of TCell;
  I: Integer;

function Half(N: Integer): Double;
var K: Integer;
begin
  Result := 1.0;
  for K := 1 to N do Result := Result / 2;
end;

// The distance from 1 in units of 2^-52 (exact for values near 1).
function Ulps(X: Double): String;
begin
  Result := FloatToStr((X - 1) / Half(52));
end;

procedure Scale(var V: Double; F: Double);
begin
  V := V * F;
  V := V + 1;
end;

procedure ScaleAlias(var V: TFloat; F: TFloat);
begin
  V := V * F;
end;

procedure Locals;
var A, B, X, Z, N: Double;
    E: Extended;
    K: Integer;
    T: TFloat;
begin
  A := 1 + Half(26);
  B := 1 + Half(27) - Half(52);
  X := A;
  X := X * B;
  WriteLn('local product: ' + Ulps(X));
  T := A;
  T := T * B;
  WriteLn('alias product: ' + Ulps(T));
  X := A;
  Scale(X, B);
  WriteLn('var parameter product: ' + Ulps(X - 1));
  T := A;
  ScaleAlias(T, B);
  WriteLn('alias var parameter product: ' + Ulps(T));
  K := 2147483647;
  X := K;
  X := X + K;
  X := X * K;
  WriteLn('integers: ' + FloatToStr(X));
  K := -3;
  X := 1;
  X := X / K;
  X := X * K;
  WriteLn('a third times three: ' + FloatToStr(X - 1));
  E := 1;
  E := E / 3;
  X := E;
  X := X * 3;
  WriteLn('an Extended third as a Double times three: ' + FloatToStr(X - 1));
  E := E * 3;
  WriteLn('an Extended third times three: ' + FloatToStr(E - 1));
  E := 1.0e4000;
  X := E;
  WriteLn('Extended beyond Double: ' + FloatToStr(X));
  E := E / E;
  X := 0.5;
  X := X + E;
  WriteLn('Extended mixed in: ' + FloatToStr(X));
  N := X - X;
  N := N / N;
  WriteLn('not reached: ' + FloatToStr(N));
end;

procedure Divisions;
var X, Z: Double;
begin
  Z := 0;
  X := 2;
  try
    X := X / Z;
    WriteLn('not reached');
  except
    WriteLn('x / 0: ' + ExceptionToString(ExceptionType, ExceptionParam) + ', x = ' + FloatToStr(X));
  end;
  X := 0;
  try
    X := X / Z;
    WriteLn('not reached');
  except
    WriteLn('0 / 0: ' + ExceptionToString(ExceptionType, ExceptionParam) + ', x = ' + FloatToStr(X));
  end;
end;

procedure NaNs;
var Inf, N, X: Double;
begin
  Inf := 1.0e308;
  Inf := Inf * 10;
  N := Inf;
  N := N - Inf;
  X := N;
  X := X * 0;
  X := X + 1;
  if X <> X then WriteLn('NaN stays NaN');
  if not (X < 1) and not (X > 1) and not (X = 1) then WriteLn('NaN compares false');
  X := Inf;
  X := X / Inf;
  if X <> X then WriteLn('Inf / Inf is NaN');
  X := -Inf;
  X := X * Inf;
  WriteLn('-Inf * Inf: ' + FloatToStr(X));
end;

begin
  GA := 1 + Half(26);
  GB := 1 + Half(27) - Half(52);
  GX := GA;
  GX := GX * GB;
  WriteLn('global product: ' + Ulps(GX));
  GF := GA;
  GF := GF * GB;
  WriteLn('global alias product: ' + Ulps(GF));
  GE := GA;
  GE := GE * GB;
  GX := GE;
  WriteLn('through an Extended: ' + Ulps(GX));
  SetLength(Cells, 2);
  I := 1;
  Cells[I].V := GA;
  Cells[I].V := Cells[I].V * GB;
  WriteLn('field product: ' + Ulps(Cells[I].V));
  Cells[I].E := GA;
  Cells[I].E := Cells[I].E * GB;
  Cells[0].V := Cells[I].E;
  WriteLn('Extended field product: ' + Ulps(Cells[0].V));
  GX := 0.1;
  GX := GX + 0.2;
  WriteLn('0.1 + 0.2 - 0.3: ' + FloatToStr(GX - 0.3));
  Divisions;
  NaNs;
  try
    Locals;
  except
    WriteLn('caught: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
end.
