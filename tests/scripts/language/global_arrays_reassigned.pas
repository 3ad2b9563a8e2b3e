// Global dynamic arrays swapped and reassigned by a procedure between uses:
// each index reaches the array the variable holds at that moment.
var
  A, C: array of Integer;
  I: Integer;
  Log: String;
procedure Swap;
var
  T: array of Integer;
begin
  T := A;
  A := C;
  C := T;
end;
begin
  SetLength(A, 3);
  SetLength(C, 3);
  for I := 0 to 2 do
  begin
    A[I] := I;
    C[I] := I * 10;
  end;
  Log := '';
  for I := 0 to 2 do
  begin
    Swap;
    Log := Log + IntToStr(A[I]) + ' ';
  end;
  A := C;
  I := 1;
  A[I] := -1;
  WriteLn(Log + IntToStr(C[I]));
end.
