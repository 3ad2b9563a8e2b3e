// Explicit conversions between integer widths, characters and integers,
// and integers and floats.
var
  I: Integer;
  C: Char;
  S: String;
  X: Extended;
  L: Int64;
begin
  WriteLn(IntToStr(Byte(300)) + ' ' + IntToStr(ShortInt(200)) + ' ' + IntToStr(Word(-1)) + ' ' + IntToStr(Cardinal(-1)) + ' ' + IntToStr(SmallInt(40000)));
  I := 300;
  WriteLn(IntToStr(Byte(I)) + ' ' + IntToStr(ShortInt(I)));
  I := -2;
  WriteLn(IntToStr(Cardinal(I)) + ' ' + IntToStr(Int64(I)));
  C := Char(72);
  S := C + Chr(105);
  WriteLn(S + ' ' + IntToStr(Integer(C)) + ' ' + IntToStr(Ord('a')) + ' ' + IntToStr(Byte('b')));
  I := 66;
  C := Chr(I);
  WriteLn(C + Char(I + 1));
  S := String(C);
  WriteLn(S + IntToStr(Length(S)));
  X := Extended(7);
  WriteLn(FloatToStr(X / 2));
  L := Int64(2147483647) + 1;
  WriteLn(IntToStr(L));
end.
