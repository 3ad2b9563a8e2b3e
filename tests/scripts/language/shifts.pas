// shl and shr are logical shifts of the 32-bit value; the count is taken
// modulo 32. A leading minus applies to the whole shift term.
var
  A, N: Integer;
  C: Cardinal;
begin
  A := 1;
  WriteLn(IntToStr(A shl 4) + ' ' + IntToStr(256 shr 4) + ' ' + IntToStr(A shl 31));
  N := -1;
  WriteLn(IntToStr(N shr 28));
  N := -16;
  WriteLn(IntToStr(N shr 2) + ' ' + IntToStr(N shl 1));
  N := 33;
  WriteLn(IntToStr(A shl N));
  WriteLn(IntToStr(-1 shr 28));
  C := $80000000;
  C := C shr 31;
  WriteLn(IntToStr(C));
  WriteLn(IntToStr(3 shl 2 + 1));
end.
