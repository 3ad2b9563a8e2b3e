// Shifts and arithmetic on 8- and 16-bit variables are done in 32 bits (a
// signed value sign-extended first) and the low bits stored.
var
  B: Byte;
  Sh: ShortInt;
  Sm: SmallInt;
  W: Word;
begin
  B := 1;
  B := B shl 7;
  WriteLn(IntToStr(B));
  B := B shl 1;
  WriteLn(IntToStr(B));
  Sh := -128;
  Sh := Sh shr 1;
  WriteLn(IntToStr(Sh));
  Sm := -2;
  Sm := Sm shr 4;
  WriteLn(IntToStr(Sm));
  W := $8000;
  W := W shr 15;
  WriteLn(IntToStr(W));
  B := 200;
  B := B * 2;
  WriteLn(IntToStr(B));
  B := 7;
  B := B div 2;
  Sh := -7;
  Sh := Sh div 2;
  WriteLn(IntToStr(B) + ' ' + IntToStr(Sh) + ' ' + IntToStr(Sh mod 2));
end.
