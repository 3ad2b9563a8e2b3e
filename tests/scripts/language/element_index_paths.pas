// Elements of static and dynamic arrays reached by computed and variable
// indexes, from globals, locals, var and open array parameters: the element
// found, and "Out Of Range" raised where the access is, for an index past
// either end, a negative computed index and an empty or nil dynamic array.
type
  TCell = record
    N: Integer;
    V: Double;
    C: Char;
    B: Boolean;
    S: String;
  end;
  TRow = array[1..3] of Integer;
var
  S: array[5..9] of Integer;
  D: array of Integer;
  E: array of Integer;
  Cells: array of TCell;
  Grid: array[0..2] of TRow;
  Flags: array[0..3] of Boolean;
  Letters: array[0..3] of Char;
  Reals: array of Double;
  I, J, K: Integer;
  U: Cardinal;
  W: Byte;
  V: Variant;
  L: Int64;
  Text: String;

procedure Report(const What: String);
begin
  WriteLn(What + ': ' + ExceptionToString(ExceptionType, ExceptionParam));
end;

procedure Bump(var X: Integer);
begin
  X := X + 100;
end;

function SumOpen(const A: array of Integer; From: Integer): Integer;
var I: Integer;
begin
  Result := 0;
  for I := From to High(A) do Result := Result + A[I * 1];
end;

procedure ScaleVar(var A: array of Integer; F: Integer);
var I: Integer;
begin
  for I := 0 to High(A) do A[I + 0] := A[I + 0] * F;
end;

procedure ResizeVar(var A: array of Integer);
begin
  A[Length(A) - 1] := -1;
end;

procedure Locals;
var L: array[0..4] of Integer;
    M: array of Double;
    I, T: Integer;
begin
  for I := 0 to 4 do L[I * 2 div 2] := I * I;
  T := 0;
  for I := 4 downto 0 do T := T * 10 + L[4 - I];
  WriteLn('local static: ' + IntToStr(T));
  SetLength(M, 3);
  for I := 0 to 2 do M[I + 0] := I * 0.25;
  WriteLn('local dynamic: ' + FloatToStr(M[0] + M[1] + M[2]));
  try
    T := L[I + 3];
    WriteLn('not reached');
  except
    Report('local static past the end');
  end;
  try
    M[I - 10] := 1;
    WriteLn('not reached');
  except
    Report('local dynamic negative');
  end;
end;

begin
  for I := 5 to 9 do S[I] := I * 10;
  K := 0;
  for I := 0 to 4 do K := K + S[I + 5];
  WriteLn('static sum: ' + IntToStr(K));
  I := 0;
  try
    S[I + 4] := 1;
    WriteLn('not reached');
  except
    Report('static below the low bound');
  end;
  try
    K := S[I + 10];
    WriteLn('not reached');
  except
    Report('static past the high bound');
  end;
  try
    K := S[I - 1];
    WriteLn('not reached');
  except
    Report('static negative');
  end;

  try
    K := D[I * 2];
    WriteLn('not reached');
  except
    Report('nil dynamic read');
  end;
  try
    D[I + 0] := 1;
    WriteLn('not reached');
  except
    Report('nil dynamic write');
  end;
  SetLength(E, 0);
  try
    K := K + E[I];
    WriteLn('not reached');
  except
    Report('empty dynamic');
  end;
  SetLength(D, 4);
  for I := 0 to 3 do D[3 - I] := I;
  WriteLn('dynamic: ' + IntToStr(D[0]) + IntToStr(D[1]) + IntToStr(D[2]) + IntToStr(D[3]));
  I := 4;
  try
    D[I - 0] := D[I - 1];
    WriteLn('not reached');
  except
    Report('dynamic write past the end');
  end;
  WriteLn('dynamic unchanged: ' + IntToStr(D[3]));
  I := -2;
  try
    K := D[I + 1];
    WriteLn('not reached');
  except
    Report('dynamic negative');
  end;

  // other index types: a Cardinal, a Byte, a Cardinal past the end
  U := 1;
  W := 2;
  WriteLn('other index types: ' + IntToStr(D[U + 1]) + ' ' + IntToStr(D[W + 1]) + ' ' + IntToStr(D[U]) + ' ' +
    IntToStr(D[W]));
  U := 4294967295;
  try
    K := D[U + 0];
    WriteLn('not reached');
  except
    Report('Cardinal past the end');
  end;

  // an element as a var parameter, open array and var open array parameters
  I := 1;
  Bump(D[I + 1]);
  Bump(D[I]);
  WriteLn('var element: ' + IntToStr(D[1]) + ' ' + IntToStr(D[2]));
  WriteLn('open array: ' + IntToStr(SumOpen(D, 1)));
  ScaleVar(D, 2);
  WriteLn('var open array: ' + IntToStr(D[0]) + ' ' + IntToStr(D[1]) + ' ' + IntToStr(D[2]) + ' ' + IntToStr(D[3]));
  ResizeVar(D);
  WriteLn('last through a var open array: ' + IntToStr(D[3]));
  try
    K := SumOpen(D, -1);
    WriteLn('not reached');
  except
    Report('open array negative');
  end;

  // records with Double fields, Booleans and Chars in arrays
  SetLength(Cells, 3);
  for I := 0 to 2 do
  begin
    Cells[I].N := I + 1;
    Cells[I].V := Cells[I].N * 0.125;
    Cells[I].C := Chr(Ord('a') + I);
    Cells[I].B := I mod 2 = 0;
    Cells[I].S := 'cell' + IntToStr(I);
  end;
  // fields read into variables of other types (converted by the general
  // assignment) and of their own
  I := 2;
  V := Cells[I].N;
  L := Cells[I].N;
  Text := Cells[I].S;
  Cells[I].S := 'changed';
  WriteLn('fields read: ' + IntToStr(V + 1) + ' ' + IntToStr(L * 2) + ' ' + Text + ' ' + Cells[I].S);
  for I := 0 to 2 do
    Cells[2 - I].V := Cells[2 - I].V * Cells[I].N + Cells[I].V;
  for I := 0 to 2 do
    WriteLn('cell ' + Cells[I].C + ': ' + FloatToStr(Cells[I].V) + ' ' + IntToStr(Ord(Cells[I].B)));
  I := 3;
  try
    Cells[I].V := 1.5;
    WriteLn('not reached');
  except
    Report('record element past the end');
  end;
  try
    WriteLn(FloatToStr(Cells[I].V));
  except
    Report('record field read past the end');
  end;
  SetLength(Cells, 0);
  I := 0;
  try
    K := Cells[I].N;
    WriteLn('not reached');
  except
    Report('record field of an empty array');
  end;
  for I := 0 to 3 do
  begin
    Flags[I] := I > 1;
    Letters[3 - I] := Chr(Ord('w') + I);
  end;
  for I := 0 to 3 do
    if Flags[I + 0] and (Letters[I + 0] < 'y') then WriteLn('flag and letter ' + IntToStr(I) + Letters[I]);
  SetLength(Reals, 2);
  Reals[0] := 0.1;
  I := 0;
  Reals[I + 1] := Reals[I] * 3;
  WriteLn('real elements: ' + FloatToStr(Reals[1]) + ' ' + FloatToStr(Reals[I + 1] - 0.3));

  // two dimensions
  for I := 0 to 2 do
    for J := 1 to 3 do Grid[I][J] := I * 10 + J;
  K := 0;
  for I := 0 to 2 do
    for J := 1 to 3 do K := K + Grid[2 - I][4 - J] * (J + I);
  WriteLn('grid: ' + IntToStr(K) + ' ' + IntToStr(Grid[1][2]) + ' ' + IntToStr(Grid[I - 1][J - 1]));
  try
    K := Grid[I][J + 1];
    WriteLn('not reached');
  except
    Report('inner dimension past the end');
  end;
  try
    Grid[I + 1][1] := 0;
    WriteLn('not reached');
  except
    Report('outer dimension past the end');
  end;
  Locals;
end.
