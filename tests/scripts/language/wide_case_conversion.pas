// Case conversion of wide and unicode strings (and AnsiUpperCase) covers
// letters beyond ASCII; UpperCase/LowerCase of 8-bit strings fold ASCII only.
var
  U: UnicodeString;
  S: String;
  W: WideString;
begin
  S := 'héllo';
  U := S;
  S := UpperCase(U);
  WriteLn(S);
  W := 'ABCÉ';
  S := LowerCase(W);
  WriteLn(S + ' ' + IntToStr(Length(W)));
  WriteLn(UpperCase('héllo'));
  WriteLn(AnsiUpperCase('été') + ' ' + AnsiLowerCase('ÉTÉ'));
end.
