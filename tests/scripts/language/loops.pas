// while, repeat and for loops: the for bound is read again before every
// iteration, the loop variable ends at the first value that failed the test,
// and break/continue act on the innermost loop only.
var
  I, J, N, Count, Sum: Integer;
  Line: String;
begin
  Sum := 0;
  for I := 1 to 10 do
    Sum := Sum + I;
  WriteLn('sum ' + IntToStr(Sum) + ' after ' + IntToStr(I));
  Line := '';
  for I := 3 downto 1 do
    Line := Line + IntToStr(I);
  WriteLn('downto ' + Line + ' after ' + IntToStr(I));
  Count := 0;
  for I := 5 to 4 do
    Count := Count + 1;
  WriteLn('empty for ' + IntToStr(Count) + ' after ' + IntToStr(I));

  N := 5;
  Count := 0;
  for I := 1 to N do
  begin
    N := N - 1;
    Count := Count + 1;
  end;
  WriteLn('shrinking bound: ' + IntToStr(Count) + ' iterations, i=' + IntToStr(I) + ' n=' + IntToStr(N));

  I := 0;
  while I < 5 do
    I := I + 2;
  WriteLn('while ' + IntToStr(I));
  I := 10;
  while I < 5 do
    I := 0;
  WriteLn('while not entered ' + IntToStr(I));
  I := 10;
  repeat
    I := I + 1;
  until I > 5;
  WriteLn('repeat runs once ' + IntToStr(I));

  Line := '';
  for I := 1 to 10 do
  begin
    if I mod 2 = 0 then
      continue;
    if I > 7 then
      break;
    Line := Line + IntToStr(I);
  end;
  WriteLn('for break/continue ' + Line + ' i=' + IntToStr(I));

  Line := '';
  I := 0;
  while True do
  begin
    I := I + 1;
    if I = 3 then
      continue;
    if I = 6 then
      break;
    Line := Line + IntToStr(I);
  end;
  WriteLn('while break/continue ' + Line);

  Line := '';
  I := 0;
  repeat
    I := I + 1;
    if I = 2 then
      continue;
    if I = 5 then
      break;
    Line := Line + IntToStr(I);
  until I >= 8;
  WriteLn('repeat break/continue ' + Line + ' i=' + IntToStr(I));

  Line := '';
  I := 0;
  repeat
    I := I + 1;
    continue;
    Line := Line + 'never';
  until I = 3;
  WriteLn('repeat continue tests the condition ' + IntToStr(I) + Line);

  Line := '';
  for I := 1 to 3 do
    for J := 1 to 3 do
    begin
      if J = 2 then
        break;
      Line := Line + IntToStr(I) + IntToStr(J) + ' ';
    end;
  WriteLn('nested ' + Line);

  Line := '';
  for I := 1 to 6 do
    case I of
      2: continue;
      5: break;
    else
      Line := Line + IntToStr(I);
    end;
  WriteLn('case in loop ' + Line + ' i=' + IntToStr(I));
end.
