// Integer expressions of several operators per statement on locals,
// parameters, globals and temporaries: the wrap-around of 32-bit
// arithmetic, div and mod of negatives and of the lowest Integer by -1,
// shifts, unsigned (Cardinal) div and mod, Boolean and/or/xor, and
// characters compared by their unsigned code, each checked against its
// known value.
var G, H: Integer;

function Mix(A, B, C: Integer): Integer;
var T: Integer;
begin
  T := (A + B * 3) mod 1000003 + (B div 7) mod 13;
  Result := T xor ((A shl 2) + (B shr 3)) and 65535;
end;

procedure Edges;
var MinI, MaxI, M1, I, R: Integer;
    B1, B2: Boolean;
begin
  MinI := -2147483647 - 1;
  MaxI := 2147483647;
  M1 := -1;
  WriteLn('MinInt div -1 = ' + IntToStr(MinI div M1));
  WriteLn('MinInt mod -1 = ' + IntToStr(MinI mod M1));
  WriteLn('MaxInt + 1 = ' + IntToStr(MaxI + 1));
  WriteLn('MinInt - 1 = ' + IntToStr(MinI - 1));
  WriteLn('MaxInt * 2 = ' + IntToStr(MaxI * 2));
  WriteLn('(MaxInt + MaxInt) div 2 = ' + IntToStr((MaxI + MaxI) div 2));
  WriteLn('-7 div 2 = ' + IntToStr((M1 * 7) div 2) + ', -7 mod 2 = ' + IntToStr((M1 * 7) mod 2));
  WriteLn('7 div -2 = ' + IntToStr(7 div (M1 * 2)) + ', 7 mod -2 = ' + IntToStr(7 mod (M1 * 2)));
  WriteLn('-7 mod -3 = ' + IntToStr((M1 * 7) mod (M1 * 3)));
  WriteLn('1 shl 31 = ' + IntToStr((M1 + 2) shl 31) + ', -1 shr 28 = ' + IntToStr(M1 shr 28));
  WriteLn('1 shl 33 = ' + IntToStr((M1 + 2) shl 33));
  R := 0;
  for I := -5 to 5 do
    R := R * 31 + (I * I - 3 * I) div 2 - I mod 4;
  WriteLn('loop = ' + IntToStr(R));
  B1 := MinI < MaxI;
  B2 := MaxI < MinI;
  if (B1 and not B2) and (B1 xor B2) and (B2 or B1) then WriteLn('booleans ok');
  if (MinI - 1 > 0) and (MaxI + 1 < 0) then WriteLn('wrapped compares ok');
end;

procedure Cardinals;
var A, B, C: Cardinal;
    I: Integer;
begin
  A := 4000000000;
  B := 7;
  C := (A + B) div B;
  WriteLn('Cardinal div = ' + IntToStr(C));
  C := (A + B * 3) mod 1000;
  WriteLn('Cardinal mod = ' + IntToStr(C));
  C := A * 2 + 1;
  WriteLn('Cardinal wrap = ' + IntToStr(C));
  I := -1;
  C := A;
  C := C xor I;
  WriteLn('Cardinal xor -1 = ' + IntToStr(C));
end;

procedure Chars;
var A: Char;
    W1, W2: WideChar;
    I, N: Integer;
    S: String;
begin
  S := 'az' + Chr(200) + Chr(10) + 'A';
  N := 0;
  for I := 1 to Length(S) do
  begin
    A := S[I];
    if (A >= 'a') and (A <= 'z') then N := N + 1;
    if A > Chr(127) then N := N + 100;
    if A < 'B' then N := N + 1000;
  end;
  W1 := WideChar(Chr(65));
  W2 := WideChar(Chr(200));
  if W1 < W2 then N := N + 10000;
  WriteLn('chars = ' + IntToStr(N));
end;

var I, S, T: Integer;
begin
  Edges;
  Cardinals;
  Chars;
  S := 0;
  T := 0;
  for I := 1 to 1000 do
  begin
    S := (S + I * 3) mod 1000003 + (I div 7) mod 13;
    T := T xor ((I shl 2) + (S shr 3)) and 65535;
    if (S > T) and (I mod 5 <> 0) then T := T + 1;
  end;
  WriteLn('globals: ' + IntToStr(S) + ' ' + IntToStr(T));
  WriteLn('locals: ' + IntToStr(Mix(12345, 678, 9)) + ' ' + IntToStr(Mix(-12345, -678, 0)));
  G := 100;
  H := -3;
  WriteLn('G div H = ' + IntToStr(G div H) + ', G mod H = ' + IntToStr(G mod H) + ', -G mod H = ' +
    IntToStr(-G mod H));
end.
