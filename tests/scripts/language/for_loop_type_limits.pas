// A for loop whose variable reaches the last value of its type (the first
// for downto) ends there, with the variable holding that value, instead of
// wrapping around. Ordinary loops keep their rules: the bound is read again
// before every pass, a change of the variable in the body counts, and the
// variable ends on the first value that failed the test.
var
  B: Byte;
  W: Word;
  S: ShortInt;
  I, N, Count: Integer;
  C: Cardinal;
  L: Int64;
  V: Variant;
  Top, Calls: Integer;
  Line: String;

function Bound: Integer;
begin
  Calls := Calls + 1;
  Result := Top;
end;

begin
  Line := '';
  for W := 2 downto 0 do
    Line := Line + IntToStr(W) + ' ';
  WriteLn('Word 2 downto 0: ' + Line + 'after ' + IntToStr(W));
  Line := '';
  for B := 254 to 255 do
    Line := Line + IntToStr(B) + ' ';
  WriteLn('Byte 254 to 255: ' + Line + 'after ' + IntToStr(B));
  Count := 0;
  for B := 200 to 300 do
    Count := Count + 1;
  WriteLn('Byte 200 to 300: ' + IntToStr(Count) + ' passes, after ' + IntToStr(B));
  Count := 0;
  for S := -127 downto -128 do
    Count := Count + 1;
  WriteLn('ShortInt -127 downto -128: ' + IntToStr(Count) + ' passes, after ' + IntToStr(S));
  Count := 0;
  for I := 2147483646 to 2147483647 do
    Count := Count + 1;
  WriteLn('Integer to High: ' + IntToStr(Count) + ' passes, after ' + IntToStr(I));
  Count := 0;
  for I := -2147483647 downto -2147483648 do
    Count := Count + 1;
  WriteLn('Integer downto Low: ' + IntToStr(Count) + ' passes, after ' + IntToStr(I));
  Count := 0;
  for C := 4294967294 to 4294967295 do
    Count := Count + 1;
  WriteLn('Cardinal to High: ' + IntToStr(Count) + ' passes, after ' + IntToStr(C));
  Count := 0;
  for L := 9223372036854775806 to 9223372036854775807 do
    Count := Count + 1;
  WriteLn('Int64 to High: ' + IntToStr(Count) + ' passes, after ' + IntToStr(L));
  Count := 0;
  for L := -9223372036854775807 downto -9223372036854775808 do
    Count := Count + 1;
  WriteLn('Int64 downto Low: ' + IntToStr(Count) + ' passes, after ' + IntToStr(L));

  // the body moves the variable to the limit: the loop ends after that pass
  Count := 0;
  for B := 1 to 10 do
  begin
    Count := Count + 1;
    B := 255;
  end;
  WriteLn('set to 255 in the body: ' + IntToStr(Count) + ' pass, after ' + IntToStr(B));
  // continue and break at the limit
  Line := '';
  for B := 252 to 255 do
  begin
    if B = 253 then continue;
    Line := Line + IntToStr(B) + ' ';
  end;
  WriteLn('continue: ' + Line + 'after ' + IntToStr(B));
  for B := 250 to 255 do
    if B = 252 then break;
  WriteLn('break: after ' + IntToStr(B));
  // a bound read again before every pass, past the limit
  N := 253;
  Count := 0;
  for B := 250 to N do
  begin
    Count := Count + 1;
    N := N + 100;
  end;
  WriteLn('growing bound: ' + IntToStr(Count) + ' passes, after ' + IntToStr(B));

  // ordinary loops
  for B := 1 to 3 do ;
  WriteLn('Byte 1 to 3: after ' + IntToStr(B));
  for W := 3 downto 1 do ;
  WriteLn('Word 3 downto 1: after ' + IntToStr(W));
  Count := 0;
  for B := 0 to -1 do
    Count := Count + 1;
  WriteLn('Byte 0 to -1: ' + IntToStr(Count) + ' passes, after ' + IntToStr(B));
  N := 0;
  Count := 0;
  for C := 0 to N - 1 do
    Count := Count + 1;
  WriteLn('Cardinal 0 to N - 1 with N = 0: ' + IntToStr(Count) + ' passes');
  Top := 3;
  Calls := 0;
  Count := 0;
  for I := 1 to Bound do
    Count := Count + 1;
  WriteLn('bound function: ' + IntToStr(Count) + ' passes, ' + IntToStr(Calls) + ' calls, after ' + IntToStr(I));

  // variant bounds
  V := 300;
  Count := 0;
  for B := 250 to V do
    Count := Count + 1;
  WriteLn('Byte 250 to Variant 300: ' + IntToStr(Count) + ' passes, after ' + IntToStr(B));
  V := 2.5;
  Count := 0;
  for I := 1 to V do
    Count := Count + 1;
  WriteLn('Integer 1 to Variant 2.5: ' + IntToStr(Count) + ' passes, after ' + IntToStr(I));
end.
