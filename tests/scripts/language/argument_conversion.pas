// A value or const parameter takes any argument assignable to its type:
// characters for strings, small integers for Int64, integers for floats.
var
  B: Byte;
  C: Char;
  W: Word;
  L: Int64;
function Half(X: Extended): Extended;
begin
  Result := X / 2;
end;
function Wide(L: Int64): String;
begin
  Result := IntToStr(L * 1000000000);
end;
procedure Show(const S: String);
begin
  WriteLn('[' + S + ']');
end;
begin
  WriteLn(Chr(65));
  C := 'z';
  Show(C);
  B := 7;
  WriteLn(FloatToStr(Half(B)) + ' ' + FloatToStr(Sqrt(16)) + ' ' + Wide(B));
  W := 65535;
  WriteLn(IntToStr(W) + ' ' + Wide(W));
  L := 5;
  WriteLn(FloatToStr(Half(L)));
end.
