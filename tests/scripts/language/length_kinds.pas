// Length of a character, a string variant, a static array and a wide string;
// an Int64 variable as an array index.
var C: Char; V: Variant; F: array[3..9] of Byte; W: WideString; L: Int64; A: array of Integer;
begin
  C := 'x';
  V := 'four';
  W := 'wide';
  SetLength(A, 3);
  L := 2;
  A[L] := 5;
  WriteLn(IntToStr(Length(C)) + ' ' + IntToStr(Length(V)) + ' ' + IntToStr(Length(F)) + ' ' + IntToStr(Length(W)) + ' ' + IntToStr(A[L]));
end.
