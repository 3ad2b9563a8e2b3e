// Dynamic arrays: SetLength keeps the elements that fit and zeroes new ones;
// assignment shares the elements; SetLength on a shared array gives it its
// own copy; Low is 0 and High is Length - 1.
type
  TInts = array of Integer;
var
  A, B: TInts;
  S: array of String;
  M: array of TInts;
  I: Integer;

function Dump(const X: TInts): String;
var
  K: Integer;
begin
  Result := '[';
  for K := 0 to High(X) do
  begin
    if K > 0 then Result := Result + ',';
    Result := Result + IntToStr(X[K]);
  end;
  Result := Result + ']';
end;

procedure Fill(X: TInts; V: Integer);
var
  K: Integer;
begin
  for K := 0 to Length(X) - 1 do
    X[K] := V;
end;

procedure Grow(var X: TInts);
begin
  SetLength(X, Length(X) + 1);
  X[High(X)] := 77;
end;

function Range(N: Integer): TInts;
var
  K: Integer;
begin
  SetLength(Result, N);
  for K := 0 to N - 1 do
    Result[K] := K + 1;
end;

begin
  WriteLn(Dump(A) + ' ' + IntToStr(Length(A)) + ' ' + IntToStr(Low(A)) + ' ' + IntToStr(High(A)));
  SetLength(A, 3);
  WriteLn(Dump(A) + ' ' + IntToStr(Length(A)) + ' ' + IntToStr(High(A)));
  for I := 0 to 2 do
    A[I] := I + 1;
  SetLength(A, 5);
  WriteLn(Dump(A));
  SetLength(A, 2);
  WriteLn(Dump(A));

  B := A;
  B[0] := 9;
  WriteLn(Dump(A) + ' ' + Dump(B));
  SetLength(B, 3);
  B[1] := 8;
  WriteLn(Dump(A) + ' ' + Dump(B));

  Fill(A, 4);
  WriteLn(Dump(A));
  Grow(A);
  WriteLn(Dump(A));
  A := Range(4);
  WriteLn(Dump(A) + ' ' + IntToStr(GetArrayLength(A)));
  SetArrayLength(A, 1);
  WriteLn(Dump(A));
  SetLength(A, 0);
  WriteLn(Dump(A) + ' ' + IntToStr(High(A)));

  SetLength(S, 2);
  S[1] := 'two';
  WriteLn('[' + S[0] + '][' + S[1] + ']');

  SetLength(M, 2);
  SetLength(M[0], 1);
  SetLength(M[1], 3);
  M[1][2] := 5;
  M[0][0] := 6;
  WriteLn(Dump(M[0]) + Dump(M[1]) + ' ' + IntToStr(Length(M)));
end.
