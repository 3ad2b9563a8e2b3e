// Double arithmetic and comparisons on locals, globals and record fields:
// integer operands, rounding to Double, and the two errors of a division
// by zero (x / 0 and 0 / 0), each caught where it happens.
type
  TCell = record
    V, W: Double;
  end;
var Cells: array of TCell;
    G: Double;

function Divide(A, B: Double): String;
var Q: Double;
begin
  try
    Q := A;
    Q := Q / B;
    Result := FloatToStr(Q);
  except
    Result := 'caught ' + ExceptionToString(ExceptionType, ExceptionParam) + ', Q=' + FloatToStr(Q);
  end;
end;

procedure Run;
var X, Y: Double;
    I: Integer;
begin
  X := 0.1;
  Y := 0.2;
  X := X + Y;
  WriteLn(FloatToStr(X));
  I := 3;
  X := X * I;
  X := X - I;
  WriteLn(FloatToStr(X));
  WriteLn(Divide(1, 3));
  WriteLn(Divide(-7.5, 0));
  WriteLn(Divide(0, 0));
  X := 1e308;
  X := X * 10;
  WriteLn(FloatToStr(X));
  if (Y < 0.3) and (Y >= 0.2) and not (Y > 0.2) then WriteLn('ordered');
  SetLength(Cells, 2);
  Cells[1].V := 2.5;
  Cells[1].W := Cells[1].V * Cells[1].V;
  I := 1;
  if Cells[I].W > Cells[I].V then WriteLn(FloatToStr(Cells[I].W - Cells[I].V));
  G := Cells[I].W;
  G := G / 4;
  WriteLn(FloatToStr(G));
end;

begin
  Run;
end.
