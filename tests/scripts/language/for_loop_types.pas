// for loops over Int64, Cardinal and Byte variables, and a loop variable
// changed by the body (the test runs on its new value).
var
  L: Int64;
  C: Cardinal;
  B: Byte;
  I, Count: Integer;
  S: String;
begin
  S := '';
  for L := 4294967294 to 4294967297 do
    S := S + IntToStr(L) + ' ';
  WriteLn(S);
  S := '';
  for C := 3 downto 1 do
    S := S + IntToStr(C);
  WriteLn(S + ' after ' + IntToStr(C));
  S := '';
  for B := 250 to 254 do
    S := S + IntToStr(B) + ' ';
  WriteLn(S);
  Count := 0;
  for I := 1 to 10 do
  begin
    Count := Count + 1;
    I := I + 2;
  end;
  WriteLn(IntToStr(Count) + ' iterations, i=' + IntToStr(I));
end.
