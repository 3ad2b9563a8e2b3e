// if/else chains (else binds to the nearest if) and case with single values,
// lists, ranges and else, on integers, characters and enumerations.
type
  TFruit = (Apple, Banana, Cherry);
var
  I: Integer;
  C: Char;
  F: TFruit;

function Classify(N: Integer): String;
begin
  case N of
    0: Result := 'zero';
    1, 3, 5: Result := 'odd small';
    2, 4: Result := 'even small';
    6..9: Result := 'six to nine';
    -5..-1: Result := 'negative';
  else
    Result := 'other';
  end;
end;

function Kind(Ch: Char): String;
begin
  Result := '?';
  case Ch of
    'a'..'z': Result := 'lower';
    'A'..'Z': Result := 'upper';
    '0'..'9', '_': Result := 'digit or underscore';
  end;
end;

function FruitName(Fr: TFruit): String;
begin
  case Fr of
    Apple: Result := 'apple';
    Banana: Result := 'banana';
  else
    Result := 'something else';
  end;
end;

begin
  for I := -6 to 10 do
    WriteLn(IntToStr(I) + ' ' + Classify(I));
  WriteLn(Kind('q') + ' ' + Kind('Q') + ' ' + Kind('5') + ' ' + Kind('_') + ' ' + Kind('#'));
  for F := Apple to Cherry do
    WriteLn(FruitName(F));

  I := 5;
  if I > 3 then
    if I > 10 then
      WriteLn('big')
    else
      WriteLn('medium');
  if I < 0 then
    WriteLn('negative')
  else if I = 0 then
    WriteLn('zero')
  else if I < 10 then
    WriteLn('single digit')
  else
    WriteLn('large');
  if I = 5 then
  begin
    WriteLn('block one');
    WriteLn('block two')
  end
  else
    WriteLn('no');
  if I <> 5 then WriteLn('skipped');
  ;
  case I * 2 of
    10: begin
          WriteLn('ten');
          WriteLn('still ten');
        end;
    11: WriteLn('eleven');
  end;
  case I of
    1: WriteLn('one');
  end;
  WriteLn('done');
end.
