// Chr keeps the low byte of a larger code; Ord of a wide character gives its
// full 16-bit code.
var I: Integer; C: Char; W: WideChar;
begin
  I := 321;
  C := Chr(I);
  WriteLn(C + ' ' + IntToStr(Ord(C)));
  W := #$263A;
  WriteLn(IntToStr(Ord(W)));
end.
