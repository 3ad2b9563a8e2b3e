// Integer operators in 32 bits: results wrap, div truncates toward zero, mod
// takes the sign of the dividend, and a leading minus or not binds as written.
var
  A, B, N, I: Integer;

function BoolText(B: Boolean): String;
begin
  if B then Result := 'True' else Result := 'False';
end;

begin
  A := 7;
  B := 2;
  WriteLn(IntToStr(A + B) + ' ' + IntToStr(A - B) + ' ' + IntToStr(A * B));
  N := -7;
  WriteLn(IntToStr(N div 2) + ' ' + IntToStr(N mod 2) + ' ' + IntToStr(7 mod -2) + ' ' + IntToStr(N div -2) + ' ' + IntToStr(N mod -2));
  WriteLn(IntToStr(A div B) + ' ' + IntToStr(A mod B));

  I := 2147483647;
  I := I + 1;
  WriteLn(IntToStr(I));
  I := I - 1;
  WriteLn(IntToStr(I));
  A := 100000;
  WriteLn(IntToStr(A * A));
  I := 2147483647;
  Inc(I);
  WriteLn(IntToStr(I));
  Dec(I);
  WriteLn(IntToStr(I));

  // precedence and associativity
  WriteLn(IntToStr(2 + 3 * 4) + ' ' + IntToStr((2 + 3) * 4) + ' ' + IntToStr(10 - 4 - 3) + ' ' + IntToStr(100 div 10 div 5) + ' ' + IntToStr(2 * 3 mod 4));
  A := 5;
  B := 3;
  WriteLn(IntToStr(-A and B) + ' ' + IntToStr((-A) and B) + ' ' + IntToStr(-A * B));
  WriteLn(IntToStr(-5 and 3));
  A := 1;
  B := 2;
  WriteLn(BoolText(not A = B) + ' ' + BoolText(not (A = B)));

  // bitwise operators
  A := 12;
  B := 10;
  WriteLn(IntToStr(A and B) + ' ' + IntToStr(A or B) + ' ' + IntToStr(A xor B) + ' ' + IntToStr(not A));
  WriteLn(IntToStr($FF) + ' ' + IntToStr($7FFFFFFF) + ' ' + IntToStr($10 + 1));

  // comparisons
  WriteLn(BoolText(A > B) + ' ' + BoolText(A < B) + ' ' + BoolText(A >= 12) + ' ' + BoolText(A <= 11) + ' ' + BoolText(A <> B) + ' ' + BoolText(A = 12));
  N := -1;
  WriteLn(BoolText(N < 0) + ' ' + BoolText(N < B));
end.
