// Int64 shifts are logical 64-bit shifts (a count of 64 gives 0); Int64
// div/mod, comparisons with Integer on either side, bitwise operators;
// Cardinal products wrap in 32 bits.
var
  L, M: Int64;
  C: Cardinal;
  I: Integer;
  X: Extended;
function BoolText(Value: Boolean): String;
begin
  if Value then Result := 'True' else Result := 'False';
end;
begin
  L := -1;
  WriteLn(IntToStr(L shr 60) + ' ' + IntToStr(L shl 63));
  M := 64;
  WriteLn(IntToStr(L shl M));
  L := -7;
  M := -2;
  WriteLn(IntToStr(L mod M) + ' ' + IntToStr(L div M));
  C := 70000;
  C := C * C;
  WriteLn(IntToStr(C));
  L := 5000000000;
  I := -3;
  WriteLn(BoolText(L > I) + ' ' + BoolText(I < L) + ' ' + BoolText(L = 5000000000));
  L := 9007199254740993;
  X := L;
  WriteLn(FloatToStr(X));
  L := 123456789;
  L := L * L;
  WriteLn(IntToStr(L) + ' ' + IntToStr(L and $FFFF) + ' ' + IntToStr(L xor L) + ' ' + IntToStr(not L));
end.
