// Large static arrays as globals, const parameters and locals (a fresh
// zeroed local array on every call).
type
  TBig = array[1..100000] of Integer;
var
  G: TBig;
  I: Integer;
  S: Int64;
function SumOf(const A: TBig): Int64;
var
  K: Integer;
begin
  Result := 0;
  for K := 1 to 100000 do
    Result := Result + A[K];
end;
procedure LocalBig;
var
  L: TBig;
begin
  L[100000] := 7;
  L[1] := L[100000] * 2;
  WriteLn(IntToStr(L[1] + L[50000]));
end;
begin
  for I := 1 to 100000 do
    G[I] := I;
  S := SumOf(G);
  WriteLn(IntToStr(S));
  LocalBig;
  LocalBig;
end.
