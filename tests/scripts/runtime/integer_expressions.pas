// Statements with several integer and Boolean operators: globals, locals,
// by-value and var parameters as operands; div and mod of negative numbers,
// wrap-around, shifts; a division by zero in the middle of a statement,
// caught and uncaught, and the variables it leaves as they were.
var
  I, S, T, U, Zero, Hits: Integer;
  Flag: Boolean;

function Mix(A, B: Integer): Integer;
var
  L: Integer;
begin
  L := (A * 7 - B) div 3;
  Result := (L mod 11) + (A xor B) and 255 - (B shl 3) + (A shr 2);
end;

procedure Accumulate(var Acc: Integer; N: Integer);
begin
  Acc := (Acc + N * N) mod 1000 + (N div 4) * (Acc and 7);
  if (Acc > 500) or (N mod 3 = 0) then Acc := Acc - 1;
end;

// N div D inside a longer expression; the local's value survives the fault.
function Ratio(N, D: Integer): Integer;
var
  Before: Integer;
begin
  Before := N + 1;
  Result := -1;
  try
    Before := (N * 2 + 1) div D + (N mod 7) * 3;
    Result := Before;
  except
    Result := Before * 1000;
  end;
end;

// An uncaught division by zero in the middle of a statement of a called
// function: reported at that statement.
function Spread(N, D: Integer): Integer;
begin
  Result := (N mod 6) * (N div 7) + (N and 12) div D + 1;
end;

function Nested(N: Integer): Integer;
begin
  if N <= 0 then
    Result := 0
  else
    Result := (N mod 5) * 2 + Nested(N - 1) div 2 + (N shl 1) xor 3;
end;

begin
  S := 0;
  T := 0;
  for I := 1 to 2000 do
  begin
    S := (S + I * 3) mod 100003 + (I div 7) mod 13;
    T := T xor ((I shl 2) + (S shr 3)) and 65535;
    if (S > T) and (I mod 5 <> 0) then T := T + 1;
  end;
  WriteLn('loop ' + IntToStr(S) + ' ' + IntToStr(T));
  WriteLn('signs ' + IntToStr(-7 div 2) + ' ' + IntToStr(-7 mod 2) + ' ' + IntToStr(7 mod -2));
  U := -17;
  S := 5;
  WriteLn('vars ' + IntToStr(U div S) + ' ' + IntToStr(U mod S) + ' ' + IntToStr((U * S) div (S - 8)));
  U := 2147483647;
  WriteLn('wrap ' + IntToStr(U + S * 2) + ' ' + IntToStr((U + 1) div -1) + ' ' + IntToStr(U * 3 mod 1000));
  S := -8;
  WriteLn('shifts ' + IntToStr(S shr 28) + ' ' + IntToStr(1 shl 31) + ' ' + IntToStr(S shl 33));
  WriteLn('mix ' + IntToStr(Mix(100, 13)) + ' ' + IntToStr(Mix(-50, 9)) + ' ' + IntToStr(Mix(0, -1)));
  U := 3;
  for I := 1 to 40 do Accumulate(U, I);
  WriteLn('var param ' + IntToStr(U));
  Hits := 0;
  for I := -3 to 3 do
  begin
    Flag := (I * I > 4) or ((I mod 2 = 0) and not (I = 0));
    if Flag then Hits := Hits + 1;
    if (I >= -1) and (I <= 1) or (I = 3) then Hits := Hits + 10;
  end;
  WriteLn('booleans ' + IntToStr(Hits));
  WriteLn('ratio ' + IntToStr(Ratio(10, 3)) + ' ' + IntToStr(Ratio(10, 0)) + ' ' + IntToStr(Ratio(-4, 0)));
  WriteLn('nested ' + IntToStr(Nested(12)));
  // Faults again and again inside one loop: each leaves the stack as it was.
  Zero := 0;
  Hits := 0;
  for I := 1 to 300 do
  begin
    S := I;
    try
      S := (S * 3 + I) div (Zero * I) + 1;
    except
      Hits := Hits + S;
    end;
  end;
  WriteLn('faults ' + IntToStr(Hits));
  S := 41;
  T := (S mod 6) * (S div 7) + (S and 12) div (S - 40) + 1;
  WriteLn('spread ' + IntToStr(T) + ' ' + IntToStr(Spread(S, 3)));
  T := Spread(S, S - 41);
  WriteLn('not reached ' + IntToStr(T));
end.
