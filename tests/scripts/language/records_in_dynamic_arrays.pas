// Fields of records in dynamic arrays, global and local, read and written by
// a variable index: values stay per element, a var parameter changes the
// element passed, an index past the end is an error a handler catches, and
// an unhandled one stops the script at its statement.
type
  TSample = record
    X, Y: Double;
    N: Integer;
    S: String;
  end;
var Points: array of TSample;
    I: Integer;

procedure Bump(var P: TSample);
begin
  P.N := P.N + 10;
  P.S := P.S + '!';
end;

function LocalSum(Count: Integer): Double;
var A: array of TSample;
    K: Integer;
begin
  SetLength(A, Count);
  for K := 0 to Count - 1 do
  begin
    A[K].X := K * 1.5;
    A[K].Y := A[K].X + 1;
  end;
  Result := 0;
  for K := 0 to Count - 1 do Result := Result + A[K].Y;
end;

begin
  SetLength(Points, 3);
  for I := 0 to 2 do
  begin
    Points[I].X := I;
    Points[I].Y := Points[I].X * 2;
    Points[I].N := I * 100;
    Points[I].S := 'p' + IntToStr(I);
  end;
  I := 1;
  Bump(Points[I]);
  for I := 0 to 2 do
    WriteLn(FloatToStr(Points[I].X) + ' ' + FloatToStr(Points[I].Y) + ' ' + IntToStr(Points[I].N) + ' ' + Points[I].S);
  WriteLn(FloatToStr(LocalSum(4)));
  try
    I := 3;
    Points[I].N := 1;
    WriteLn('not reached');
  except
    WriteLn('caught: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  I := -1;
  Points[I].X := 2.5;
  WriteLn('not reached');
end.
