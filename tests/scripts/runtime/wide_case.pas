// Case conversion of wide and unicode strings, and AnsiUpperCase/AnsiLowerCase,
// covers letters beyond ASCII whatever the locale; UpperCase/LowerCase of an
// 8-bit string fold ASCII only.
var
  U: UnicodeString;
  W: WideString;
  S: String;
begin
  U := 'héllo wörld ñ ÿ';
  S := UpperCase(U);
  WriteLn(S);
  W := 'ÀÉÎÕÜ ŁŻ ΣΟΦΊΑ ПРИВЕТ';
  S := LowerCase(W);
  WriteLn(S + ' ' + IntToStr(Length(W)));
  WriteLn(UpperCase('héllo') + ' ' + LowerCase('HÉLLO'));
  WriteLn(AnsiUpperCase('été привет') + ' ' + AnsiLowerCase('ÉTÉ ΑΘΉΝΑ'));
end.
