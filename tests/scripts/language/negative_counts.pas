// Negative and huge counts: SetLength below 0 empties, StringOfChar of a
// negative count is empty, Copy stops at the end of the string.
var A: array of Integer; S: String;
begin
  SetLength(A, 3);
  SetLength(A, -5);
  WriteLn(IntToStr(Length(A)));
  S := StringOfChar('x', -3) + '|' + Copy('abc', 2, 2147483647) + '|' + Padl('a', -1);
  WriteLn(S);
  S := 'abc';
  SetLength(S, -1);
  WriteLn('[' + S + ']');
end.
