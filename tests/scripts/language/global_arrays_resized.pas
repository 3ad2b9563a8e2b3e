// Global dynamic arrays (also inside global records and arrays of records)
// indexed by global variables keep working after SetLength moves their
// elements.
type
  TRec = record
    N: Integer;
    Items: array of Integer;
    Name: String;
  end;
var
  A, B: array of Integer;
  R: TRec;
  Recs: array of TRec;
  I, J, K: Integer;
begin
  SetLength(A, 2);
  I := 1;
  A[I] := 5;
  SetLength(A, 100000);
  A[I] := A[I] + 1;
  J := 99999;
  A[J] := 7;
  B := A;
  SetLength(B, 3);
  B[I] := 100;
  WriteLn(IntToStr(A[I]) + ' ' + IntToStr(A[J]) + ' ' + IntToStr(B[I]) + ' ' + IntToStr(Length(B)));
  R.N := 3;
  SetLength(R.Items, 1);
  R.Items[0] := 9;
  SetLength(R.Items, 50000);
  K := 0;
  R.Items[K] := R.Items[K] + R.N;
  WriteLn(IntToStr(R.Items[K]));
  SetLength(Recs, 1);
  Recs[K].Name := 'first';
  SetLength(Recs, 1000);
  Recs[K].Name := Recs[K].Name + '!';
  J := 999;
  Recs[J].N := 4;
  WriteLn(Recs[K].Name + ' ' + IntToStr(Recs[J].N));
  SetLength(A, 0);
  SetLength(A, 1);
  A[K] := 42;
  WriteLn(IntToStr(A[K]));
end.
