// The same loop conditions and increments as loop_conditions_widths, on
// local variables of a procedure.
procedure Run;
var
  C: Cardinal;
  B: Byte;
  Sh: ShortInt;
  L: Int64;
  W: Word;
  I, N: Integer;
begin
  C := 3999999990;
  N := 0;
  while C < 4000000000 do
  begin
    C := C + 3;
    N := N + 1;
  end;
  WriteLn(IntToStr(C) + ' ' + IntToStr(N));
  N := 0;
  for C := 4294967290 to 4294967294 do
    N := N + 1;
  WriteLn(IntToStr(N) + ' ' + IntToStr(C));
  B := 250;
  N := 0;
  repeat
    B := B + 1;
    N := N + 1;
  until B < 10;
  WriteLn(IntToStr(B) + ' ' + IntToStr(N));
  Sh := 100;
  repeat
    Sh := Sh + 10;
  until Sh < 0;
  WriteLn(IntToStr(Sh));
  L := 4294967290;
  N := 0;
  while L <= 4294967300 do
  begin
    L := L + 1;
    Inc(N);
  end;
  WriteLn(IntToStr(N));
  W := 65530;
  for I := 1 to 10 do
    Inc(W);
  WriteLn(IntToStr(W));
  I := -5;
  C := 3;
  if I < C then WriteLn('signed left: -5 < 3') else WriteLn('signed left: not less');
  if C > I then WriteLn('unsigned left: 3 > -5') else WriteLn('unsigned left: 3 not above 4294967291');
end;

begin
  Run;
end.
