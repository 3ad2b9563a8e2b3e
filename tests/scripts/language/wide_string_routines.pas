// Delete, Insert, Pos, Copy, Trim and the padding functions on wide and
// unicode strings.
var W: WideString; U: UnicodeString; S: String;
begin
  W := 'abcdef';
  Delete(W, 2, 2);
  Insert('XY', W, 3);
  S := W;
  WriteLn(S + ' ' + IntToStr(Pos('XY', W)) + ' ' + IntToStr(Length(W)));
  U := 'pad';
  S := Padl(U, 5) + '|' + Padr(U, 5) + '|' + Padz(U, 4) + '|' + Trim(U) + '|' + Copy(U, 2, 1);
  WriteLn(S);
  U := U + #$263A;
  WriteLn(IntToStr(Length(U)) + ' ' + IntToStr(Pos(#$263A, U)));
end.
