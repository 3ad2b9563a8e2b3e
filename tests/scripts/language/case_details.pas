// The case selector is computed once; the first matching branch wins; a
// case may stand inside another.
var
  Calls, I: Integer;
  Line: String;

function Next: Integer;
begin
  Calls := Calls + 1;
  Result := Calls;
end;

function Describe(A, B: Integer): String;
begin
  case A of
    0: case B of
         0: Result := 'both zero';
       else
         Result := 'a zero';
       end;
    1..5, 3: Result := 'small';
    4: Result := 'never: 4 is already small';
  else
    Result := 'big';
  end;
end;

begin
  Calls := 0;
  case Next of
    5: WriteLn('five');
    6: WriteLn('six');
  else
    WriteLn('else');
  end;
  WriteLn('selector calls: ' + IntToStr(Calls));
  WriteLn(Describe(0, 0) + ', ' + Describe(0, 1) + ', ' + Describe(4, 0) + ', ' + Describe(9, 9));
  Line := '';
  for I := 1 to 3 do
    case I of
      1: Line := Line + 'a';
      2: ;
      3: Line := Line + 'c';
    end;
  WriteLn(Line);
end.
