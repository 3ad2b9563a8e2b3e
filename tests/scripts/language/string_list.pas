// TStringList from a script: Create, Add, Count, Strings[i] and the default
// index, Sorted (ignoring case), IndexOf, Delete, Insert, CommaText and Free.
var
  L: TStringList;
  I: Integer;

procedure Dump(List: TStringList);
var
  K: Integer;
  Line: String;
begin
  Line := IntToStr(List.Count) + ':';
  for K := 0 to List.Count - 1 do
    Line := Line + ' ' + List.Strings[K];
  WriteLn(Line);
end;

begin
  L := TStringList.Create;
  L.Add('pear');
  L.Add('apple');
  I := L.Add('Banana');
  WriteLn('added at ' + IntToStr(I));
  Dump(L);
  WriteLn(L[1] + ' ' + L.Strings[2]);
  L[0] := 'plum';
  L.Insert(0, 'fig');
  Dump(L);
  L.Delete(1);
  Dump(L);
  L.Sorted := True;
  Dump(L);
  I := L.Add('cherry');
  WriteLn('cherry at ' + IntToStr(I));
  WriteLn(IntToStr(L.IndexOf('BANANA')) + ' ' + IntToStr(L.IndexOf('kiwi')));
  WriteLn(L.CommaText);
  L.Clear;
  Dump(L);
  L.Free;
  WriteLn('freed');
end.
