// A minus sign whose whole operand is one integer literal gives the negative
// value, an Integer when it fits 32 bits and an Int64 otherwise. Before a
// multiplying operator the minus still applies to the whole term.
const
  MinInteger = -2147483648;
  BelowInteger = -2147483649;
var
  I: Integer;
  L: Int64;
begin
  I := -2147483648;
  L := -2147483648;
  WriteLn(IntToStr(I) + ' ' + IntToStr(L) + ' ' + IntToStr(MinInteger));
  L := -3000000000;
  WriteLn(IntToStr(L) + ' ' + IntToStr(BelowInteger));
  L := -9223372036854775808;
  WriteLn(IntToStr(L) + ' ' + IntToStr(-$FFFFFFFF) + ' ' + IntToStr(- 5));
  // the type decides the width of the arithmetic: an Integer wraps, an Int64 does not
  WriteLn(IntToStr(-2147483648 - 1) + ' ' + IntToStr(-2147483649 - 1));
  I := 1;
  WriteLn(IntToStr(I - -5) + ' ' + IntToStr(3 * -2));
  // -(1 shr 1) and -(8 shr 1)
  WriteLn(IntToStr(-1 shr 1) + ' ' + IntToStr(-8 shr 1) + ' ' + IntToStr(-2 * 3));
  case L of
    -9223372036854775808: WriteLn('case: Low(Int64)');
  else
    WriteLn('other');
  end;
end.
