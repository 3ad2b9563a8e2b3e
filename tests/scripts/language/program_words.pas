// A small program: split a text into words, count them in a sorted string
// list (name=value lines), and report the most frequent word.
var
  Words: TStringList;
  Text, W, Best: String;
  I, N, BestCount, Index: Integer;

function IsLetter(C: Char): Boolean;
begin
  Result := ((C >= 'a') and (C <= 'z')) or ((C >= 'A') and (C <= 'Z'));
end;

procedure Count(const Word: String);
var
  K: Integer;
begin
  K := Words.IndexOfName(LowerCase(Word));
  if K < 0 then
    Words.Add(LowerCase(Word) + '=1')
  else
    Words.ValueFromIndex[K] := IntToStr(StrToInt(Words.ValueFromIndex[K]) + 1);
end;

begin
  Text := 'The cat and the hat. The END, and the cat!';
  Words := TStringList.Create;
  W := '';
  for I := 1 to Length(Text) + 1 do
  begin
    if (I <= Length(Text)) then
      if IsLetter(Text[I]) then
      begin
        W := W + Text[I];
        continue;
      end;
    if W <> '' then
    begin
      Count(W);
      W := '';
    end;
  end;
  Words.Sort;
  Best := '';
  BestCount := 0;
  for I := 0 to Words.Count - 1 do
  begin
    N := StrToInt(Words.ValueFromIndex[I]);
    WriteLn(Words.Names[I] + ' ' + IntToStr(N));
    if N > BestCount then
    begin
      BestCount := N;
      Best := Words.Names[I];
    end;
  end;
  WriteLn('most frequent: ' + Best + ' (' + IntToStr(BestCount) + ')');
  Index := Words.IndexOfName('hat');
  WriteLn('hat at ' + IntToStr(Index));
  Words.Free;
end.
