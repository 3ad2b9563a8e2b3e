program Basics;
{ Three kinds of comments, names and reserved words in any case, constants
  computed from other constants, literals in decimal, hexadecimal and
  character codes, and empty statements. }
const
  Base = 10;
  Limit = Base * 3 + 2;        // 32
  Name = 'pas' + 'run';
  Mask = $0F;
  Neg = -Base;
  Ratio = 1.5;
  Big = 2147483647 + 1;        (* folded in 32 bits *)
  Unsigned = $FFFFFFFF;
  Tab = #9;
var
  Count: Integer;
  Text: string;
BEGIN
  count := limit;
  COUNT := Count + mask;
  WriteLn(IntToStr(COUNT) + ' ' + NAME + ' ' + IntToStr(Neg) + ' ' + FloatToStr(Ratio * 2));
  WriteLn(IntToStr(Big) + ' ' + IntToStr(Unsigned) + ' ' + IntToStr(Length(Tab)) + ' ' + IntToStr(Ord(Tab)));
  text := 'a' + Tab + 'b';
  writeln(IntToStr(length(TEXT)));
  ;;
  begin end;
  If Count > 0 Then WriteLn('mixed case keywords');
  Count := 1 { inline } + (* inline *) 2;
  WriteLn(IntToStr(Count))
end.
