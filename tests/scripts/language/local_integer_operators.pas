// Integer operators on locals and parameters: results at the edges (wrap-
// around, div and mod by -1, shift counts past 31, negative operands) and a
// division by zero that a handler catches, in a loop and in a procedure.
function Mix(A, B: Integer): String;
var Q, M, L, R, X: Integer;
begin
  Q := A div B;
  M := A mod B;
  L := A shl B;
  R := A shr B;
  X := (A and B) or (A xor B);
  Result := IntToStr(Q) + ' ' + IntToStr(M) + ' ' + IntToStr(L) + ' ' + IntToStr(R) + ' ' + IntToStr(X);
end;

function SafeDiv(A, B: Integer): String;
var Q: Integer;
begin
  try
    Q := A;
    Q := Q div B;
    Result := IntToStr(Q);
  except
    Result := 'caught, Q=' + IntToStr(Q);
  end;
end;

procedure Run;
var I, S: Integer;
begin
  WriteLn(Mix(17, 5));
  WriteLn(Mix(-17, 5));
  WriteLn(Mix(-17, -5));
  WriteLn(Mix(-2147483647 - 1, -1));
  WriteLn(Mix(7, 33));
  WriteLn(Mix(-1, 31));
  S := 0;
  for I := -3 to 3 do
    WriteLn(SafeDiv(100, I) + ' ' + IntToStr(I));
  for I := 1 to 10 do
    S := (S * 31 + I) mod 1000 + (I shl 3) div 3;
  WriteLn(IntToStr(S));
  I := 10;
  try
    S := 5 mod (I - 10);
  except
    WriteLn('mod by zero caught, S=' + IntToStr(S));
  end;
end;

begin
  Run;
end.
