// Int64, Cardinal and the 8- and 16-bit types: each wraps in its own width,
// Cardinal divides and compares unsigned, and Low/High/SizeOf give the ranges.
var
  L, M: Int64;
  C: Cardinal;
  Bt: Byte;
  Sh: ShortInt;
  W: Word;
  Sm: SmallInt;
  I: Integer;

function BoolText(B: Boolean): String;
begin
  if B then Result := 'True' else Result := 'False';
end;

begin
  L := 2147483647;
  L := L + 1;
  WriteLn(IntToStr(L));
  L := 1;
  for I := 1 to 40 do
    L := L * 2;
  WriteLn(IntToStr(L));
  L := 9223372036854775807;
  L := L + 1;
  WriteLn(IntToStr(L));
  L := -10000000000;
  WriteLn(IntToStr(L div 3) + ' ' + IntToStr(L mod 3));
  M := 3;
  WriteLn(IntToStr(L * M));
  L := 1;
  WriteLn(IntToStr(L shl 40));
  WriteLn(Int64ToStr(StrToInt64('123456789012') + 1));
  WriteLn(IntToStr(StrToInt64Def('x', -5)));
  I := -3;
  L := I;
  WriteLn(IntToStr(L));

  C := 4294967295;
  WriteLn(IntToStr(C));
  C := C + 1;
  WriteLn(IntToStr(C));
  C := C - 1;
  WriteLn(IntToStr(C));
  WriteLn(IntToStr(C div 2));
  WriteLn(BoolText(C > 1));
  C := -1;
  WriteLn(IntToStr(C));

  Bt := 255;
  Bt := Bt + 1;
  WriteLn(IntToStr(Bt));
  Bt := 300;
  WriteLn(IntToStr(Bt));
  Sh := 127;
  Inc(Sh);
  WriteLn(IntToStr(Sh));
  W := 65535;
  W := W + 1;
  WriteLn(IntToStr(W));
  Sm := -32768;
  Sm := Sm - 1;
  WriteLn(IntToStr(Sm));
  I := -1;
  W := I;
  WriteLn(IntToStr(W));

  WriteLn(IntToStr(Low(Sh)) + ' ' + IntToStr(High(Sh)) + ' ' + IntToStr(Low(Bt)) + ' ' + IntToStr(High(Bt)));
  WriteLn(IntToStr(Low(Sm)) + ' ' + IntToStr(High(Sm)) + ' ' + IntToStr(High(W)));
  WriteLn(IntToStr(Low(I)) + ' ' + IntToStr(High(I)) + ' ' + IntToStr(High(C)));
  WriteLn(IntToStr(Low(L)) + ' ' + IntToStr(High(L)));
  WriteLn(IntToStr(SizeOf(Bt)) + ' ' + IntToStr(SizeOf(W)) + ' ' + IntToStr(SizeOf(I)) + ' ' + IntToStr(SizeOf(L)));
end.
