// Low of a string is 1 and High its length, so a loop from Low to High
// visits every character; an empty string gives no round.
var
  S, R: String;
  I, N: Integer;
begin
  S := 'abc';
  R := '';
  for I := Low(S) to High(S) do
    R := S[I] + R;
  WriteLn(R + ' ' + IntToStr(Low(S)) + ' ' + IntToStr(High(S)));
  S := '';
  N := 0;
  for I := Low(S) to High(S) do
    N := N + 1;
  WriteLn(IntToStr(N) + ' ' + IntToStr(High(S)));
end.
