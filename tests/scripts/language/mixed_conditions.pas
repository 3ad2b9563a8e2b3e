// Loop and if conditions comparing values of different kinds with constants:
// Integer with Int64, Extended with an integer, strings, characters, bytes.
var
  I, N: Integer;
  L: Int64;
  X: Extended;
  S: String;
  C: Char;
  B: Byte;
begin
  I := 0;
  L := 3;
  while I < L do
    I := I + 1;
  X := 0;
  N := 0;
  while X < 10 do
  begin
    X := X + 2.5;
    N := N + 1;
  end;
  S := 'ab';
  if S + 'c' = 'abc' then
    WriteLn('string compare');
  C := #0;
  if C = #0 then
    WriteLn('nul char');
  B := 250;
  repeat
    B := B + 1;
  until B = 255;
  L := 5000000000;
  I := 0;
  while L > 4999999997 do
  begin
    L := L - 1;
    I := I + 1;
  end;
  WriteLn(IntToStr(N) + ' ' + FloatToStr(X) + ' ' + IntToStr(B) + ' ' + IntToStr(I));
end.
