// Inc and Dec on array elements and record fields wrap in the width of
// the variable.
type
  TR = record
    X: Integer;
    Small: Byte;
  end;
var
  A: array of Integer;
  F: array[5..6] of Int64;
  R: TR;
  C: Cardinal;
  I: Integer;
begin
  SetLength(A, 2);
  I := 1;
  Inc(A[I]);
  Inc(A[I]);
  Dec(A[0]);
  R.Small := 255;
  Inc(R.Small);
  Inc(R.X);
  F[6] := -9223372036854775807;
  Dec(F[6]);
  Dec(F[6]);
  C := 0;
  Dec(C);
  WriteLn(IntToStr(A[0]) + ' ' + IntToStr(A[1]) + ' ' + IntToStr(R.Small) + ' ' + IntToStr(R.X) + ' ' + IntToStr(F[6]) + ' ' + IntToStr(C));
end.
