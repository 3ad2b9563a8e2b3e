// Integer array elements inside statements of several integer operators:
// static and dynamic arrays, global and local, through var and open array
// parameters, indexes that are expressions, variables and other elements.
// An index out of range in the middle of such a statement (negative, past
// the end, into a nil dynamic array), on the read and on the written side,
// caught again and again, and the variables and elements it leaves as they
// were; arrays of other element types in such statements; at the end one
// that is not caught, inside a called function.
type
  TRow = array[0..9] of Integer;
var
  A: array[0..99] of Integer;
  B: array of Integer;
  Nil_: array of Integer;
  Offs: array[1..10] of Integer;
  I, J, S, T, Hits: Integer;
  Big: Cardinal;

procedure Show(const What: string; V: Integer);
begin
  WriteLn(What + ' ' + IntToStr(V));
end;

function Caught(const What: string): string;
begin
  Result := What + ': ' + ExceptionToString(ExceptionType, ExceptionParam);
end;

// A local static and a local dynamic array, a local index.
function LocalSum(N: Integer): Integer;
var
  L: TRow;
  D: array of Integer;
  K: Integer;
begin
  SetLength(D, 10);
  for K := 0 to 9 do
  begin
    L[K] := K * N + 1;
    D[9 - K] := L[K] * 2 - K;
  end;
  Result := 0;
  for K := 0 to 9 do
    Result := Result + L[K] * D[K] - (D[(K + 3) mod 10] and 15);
end;

// Elements through a var parameter and an open array parameter.
procedure Scale(var R: TRow; const Factors: array of Integer; var Dyn: array of Integer);
var
  K: Integer;
begin
  for K := 0 to 9 do
  begin
    R[K] := R[K] * Factors[K mod 3] + Dyn[K] div 2;
    Dyn[K] := Dyn[K] + R[9 - K] xor K;
  end;
end;

// The same statement with an index in range or not: an out-of-range one
// leaves Result and the element as they were.
function Poke(Index: Integer): Integer;
begin
  Result := 7;
  try
    A[Index * 2 + 1] := A[Index * 2 + 1] + Index * 1000;
    Result := A[Index * 2 + 1];
  except
    WriteLn(Caught('poke ' + IntToStr(Index)));
    Result := Result * 10;
  end;
end;

function Peek(var Arr: array of Integer; Index: Integer): Integer;
begin
  Result := Arr[Index + 1] * 3 - Arr[Index] and 255;
end;

// A local nil dynamic array and a local static one, out of range.
function LocalFaults(N: Integer): Integer;
var
  D: array of Integer;
  L: TRow;
begin
  Result := 3;
  L[N] := 11;
  try
    Result := D[N * 2] + 1;
  except
    WriteLn(Caught('local nil array'));
  end;
  try
    L[N * 5] := Result + N;
  except
    WriteLn(Caught('local static'));
  end;
  Result := Result * 100 + L[N];
end;

// Local arrays of other element types in the same kind of statement.
function OtherElements(N: Integer): Integer;
var
  Bytes: array of Byte;
  Words: array[0..3] of Word;
  K: Integer;
begin
  SetLength(Bytes, 4);
  for K := 0 to 3 do
  begin
    Bytes[K] := K * 70 + 5;
    Words[K] := K * 20000 + 1;
  end;
  Result := 0;
  for K := 0 to 3 do
    Result := Result + Bytes[(K + N) mod 4] * 3 + Words[3 - K] div 7;
end;

var
  R: TRow;
  Dyn: array of Integer;
begin
  SetLength(B, 100);
  for I := 0 to 9 do
    for J := 0 to 9 do
    begin
      A[I * 10 + J] := I * 7 - J;
      B[J * 10 + I] := (I + 1) * (J - 3);
    end;
  S := 0;
  for I := 0 to 9 do
    for J := 0 to 9 do
    begin
      A[I * 10 + J] := A[I * 10 + J] + B[J * 10 + I];
      S := S + A[I * 10 + J] and 1023;
      if (A[I * 10 + J] > B[I * 10 + J]) and (A[J] <> 0) then S := S xor A[J];
    end;
  Show('nested', S);
  // an index read from another element; a global index variable
  T := 0;
  for I := 0 to 99 do
    T := T + B[(A[I] and 63) + 1] * 2 - A[99 - I];
  Show('element index', T);
  for I := 1 to 10 do
    Offs[I] := I * I - 3;
  S := 0;
  for I := 1 to 10 do
    S := S + Offs[I] * Offs[11 - I];
  Show('low bound 1', S);
  Show('local', LocalSum(3));
  for I := 0 to 9 do
    R[I] := I + 5;
  SetLength(Dyn, 10);
  for I := 0 to 9 do
    Dyn[I] := 100 - I * I;
  Scale(R, [3, -2, 5], Dyn);
  S := 0;
  for I := 0 to 9 do
    S := S * 3 + R[I] - Dyn[I];
  Show('parameters', S);
  Show('peek', Peek(Dyn, 4));
  Show('other element types', OtherElements(1));

  // out of range on either side, caught
  Show('poke in range', Poke(3));
  Show('poke past the end', Poke(50));
  Show('poke negative', Poke(-1));
  Show('element 101 untouched', A[101 mod 100]);
  try
    Show('peek past the end', Peek(Dyn, 9));
  except
    WriteLn(Caught('peek'));
  end;
  S := 5;
  try
    S := S + Nil_[S - 5] * 2;
  except
    WriteLn(Caught('nil array'));
  end;
  Show('after nil array', S);
  Show('local faults', LocalFaults(2));
  Big := 4000000000;
  try
    S := A[Big] + 1;
  except
    WriteLn(Caught('cardinal index'));
  end;
  // Faults again and again inside one loop: each leaves the stack as it was.
  Hits := 0;
  for I := 1 to 300 do
  begin
    S := I;
    try
      S := (S * 3 + A[I mod 100]) + B[I * 7 - 6] * 2;
      Hits := Hits + 1;
    except
      Hits := Hits + S;
    end;
  end;
  Show('faults', Hits);
  Show('uncaught', Peek(Dyn, 10));
  Show('not reached', S);
end.
