// Arithmetic of variables with constants wider than the variable: the result
// wraps in the variable's width; Cardinal div and mod are unsigned.
var
  B: Byte;
  W: Word;
  Sh: ShortInt;
  C: Cardinal;
  L: Int64;
  I: Integer;
  X: Extended;
begin
  B := 10;
  B := B + 300;
  W := 5;
  W := W - 70000;
  Sh := 50;
  Sh := Sh * 3;
  C := 4000000000;
  C := C div 3;
  I := 4000000000 mod 7;
  L := 2147483647;
  L := L + 2147483647;
  X := 1;
  X := X + 2;
  X := X / 4;
  WriteLn(IntToStr(B) + ' ' + IntToStr(W) + ' ' + IntToStr(Sh) + ' ' + IntToStr(C) + ' ' + IntToStr(I) + ' ' + IntToStr(L) + ' ' + FloatToStr(X));
  C := 4000000000;
  C := C mod 7;
  I := -7;
  I := I mod 3;
  WriteLn(IntToStr(C) + ' ' + IntToStr(I));
  C := 10;
  C := C - 20;
  WriteLn(IntToStr(C));
  I := 10;
  I := I * -3;
  WriteLn(IntToStr(I));
end.
