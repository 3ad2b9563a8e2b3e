// Script strings are bytes holding UTF-8: Length counts bytes and
// UpperCase/LowerCase fold ASCII letters only.
var
  S: String;
begin
  S := 'héllo';
  WriteLn(IntToStr(Length(S)) + ' ' + UpperCase(S) + ' ' + LowerCase('ÉTÉ') + ' ' + IntToStr(Pos('llo', S)) + ' ' + IntToStr(Ord(S[2])));
end.
