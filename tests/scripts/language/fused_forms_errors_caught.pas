// Run-time errors inside expressions of several operators, caught by
// try/except inside loops: the loop goes on with the values as they were
// when the error happened, and ExceptionToString names the error.
type
  TCell = record
    A, B: Integer;
    V: Double;
  end;
var Cells: array of TCell;

procedure Run;
var I, D, S, Caught: Integer;
    X: Double;
begin
  SetLength(Cells, 4);
  S := 0;
  Caught := 0;
  for I := 0 to 7 do
  begin
    D := I mod 3;
    try
      S := S + (I * 10 + 5) div D;
      X := (I + 0.5) / D;
      Cells[I].A := Cells[I].A + S mod 7;
      Cells[I].V := Cells[I].V + X * 2.0;
    except
      Caught := Caught + 1;
      WriteLn(IntToStr(I) + ': ' + ExceptionToString(ExceptionType, ExceptionParam) + ', S=' + IntToStr(S));
    end;
  end;
  WriteLn('S=' + IntToStr(S) + ' caught=' + IntToStr(Caught));
  for I := 0 to 3 do
    WriteLn(IntToStr(Cells[I].A) + ' ' + FloatToStr(Cells[I].V));
end;

begin
  Run;
end.
