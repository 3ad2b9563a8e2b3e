// Strings: 1-based indexing for reading and writing, the standard string
// routines, concatenation with characters, ordinal comparison, literals with
// character codes, and value semantics of assignment.
var
  S, T, R: String;
  C: Char;
  I: Integer;

function BoolText(B: Boolean): String;
begin
  if B then Result := 'True' else Result := 'False';
end;

begin
  S := 'Hello';
  WriteLn(S[1] + S[5] + ' ' + IntToStr(Length(S)));
  S[1] := 'J';
  WriteLn(S);
  WriteLn(Copy(S, 2, 3) + '|' + Copy(S, 4, 100) + '|' + Copy(S, 6, 2) + '|');
  WriteLn(IntToStr(Pos('ll', S)) + ' ' + IntToStr(Pos('z', S)) + ' ' + IntToStr(Pos('o', S)));
  Delete(S, 2, 2);
  WriteLn(S);
  Insert('ab', S, 2);
  WriteLn(S);
  Insert('!', S, Length(S) + 1);
  WriteLn(S);

  T := S;
  T[1] := 'Z';
  WriteLn(S + ' ' + T);

  R := '';
  for I := Length(S) downto 1 do
    R := R + S[I];
  WriteLn(R);

  C := 'x';
  S := C + 'y' + C;
  WriteLn(S + ' ' + IntToStr(Length(S)) + ' ' + IntToStr(Ord(C)) + ' ' + Chr(65) + Chr(97));
  S := 'a' + 'b';
  WriteLn(S + IntToStr(3) + IntToStr(-4));
  S := #65#66 + 'C' + #$44;
  WriteLn(S);
  S := 'It''s';
  WriteLn(S + ' ' + IntToStr(Length(S)));
  S := 'a'#9'b';
  WriteLn(IntToStr(Length(S)) + ' ' + IntToStr(Ord(S[2])) + ' ' + IntToStr(Length(#13#10)));
  S := '';
  WriteLn('[' + S + '] ' + IntToStr(Length(S)));

  WriteLn(BoolText('abc' < 'abd') + ' ' + BoolText('abc' < 'ab') + ' ' + BoolText('B' < 'a') + ' ' + BoolText('abc' = 'abc') + ' ' + BoolText('abc' <> 'ABC'));
  S := 'pear';
  T := 'peach';
  WriteLn(BoolText(S > T) + ' ' + BoolText(S >= 'pear') + ' ' + BoolText(S <= T) + ' ' + BoolText('' < S));
  C := 'm';
  WriteLn(BoolText(C < 'n') + ' ' + BoolText(C = 'm') + ' ' + BoolText(C > 'z'));

  WriteLn(UpperCase('MiXed 1') + ' ' + LowerCase('MiXed 1') + ' [' + Trim('  pad  ') + ']');
  WriteLn('[' + Padl('ab', 5) + '] [' + Padr('ab', 5) + '] [' + Padz('7', 3) + '] [' + Padl('abcdef', 3) + ']');
  WriteLn(StringOfChar('-', 3) + Replicate('=', 2));
  WriteLn(IntToStr(StrToInt('123') + 1) + ' ' + IntToStr(StrToInt('abc')) + ' ' + IntToStr(StrToIntDef('x', 7)) + ' ' + IntToStr(StrToInt('$1F')) + ' ' + IntToStr(StrToInt('-42')));
end.
