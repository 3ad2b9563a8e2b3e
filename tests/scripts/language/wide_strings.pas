// Wide and unicode strings: indexing, Length, the string routines and
// conversion to and from 8-bit strings (UTF-8 text in script strings).
var
  W: WideString;
  U: UnicodeString;
  WC: WideChar;
  S: String;
begin
  W := 'abc';
  WC := W[2];
  W[3] := 'z';
  S := W;
  WriteLn(S + ' ' + IntToStr(Length(W)) + ' ' + IntToStr(Ord(WC)));
  U := W + 'def';
  WriteLn(UpperCase(U) + ' ' + Copy(U, 2, 3) + ' ' + IntToStr(Pos('de', U)));
  U := 'h' + #233 + 'llo';
  WriteLn(IntToStr(Length(U)) + ' ' + IntToStr(Ord(U[2])));
  S := U;
  WriteLn(S + ' ' + IntToStr(Length(S)));
  U := S;
  WriteLn(IntToStr(Length(U)));
  U := #$263A;
  WriteLn(IntToStr(Length(U)) + ' ' + IntToStr(Ord(U[1])));
  S := U;
  WriteLn(IntToStr(Length(S)));
end.
