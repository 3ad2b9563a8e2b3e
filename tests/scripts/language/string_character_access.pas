// Characters and lengths of strings held in globals, locals, var and const
// parameters and record fields, of 8-bit and wide strings; an index outside
// the string is an error the script can catch.
type
  TItem = record
    Name: String;
  end;
var G: String;
    Items: array of TItem;
    W: WideString;

function Codes(const S: String): String;
var I: Integer;
begin
  Result := IntToStr(Length(S)) + ':';
  for I := 1 to Length(S) do Result := Result + ' ' + IntToStr(Ord(S[I]));
end;

procedure Upcase1(var S: String);
var C: Char;
begin
  if Length(S) = 0 then Exit;
  C := S[1];
  if (C >= 'a') and (C <= 'z') then S := Chr(Ord(C) - 32) + Copy(S, 2, Length(S) - 1);
end;

procedure Probe(const S: String; I: Integer);
var C: Char;
begin
  try
    C := S[I];
    WriteLn('  [' + IntToStr(I) + '] = ' + C);
  except
    WriteLn('  [' + IntToStr(I) + '] ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
end;

var L: String;
    I, N: Integer;
begin
  G := '';
  WriteLn('empty ' + Codes(G));
  G := 'ab' + Chr(233) + Chr(0) + 'z';
  WriteLn('global ' + Codes(G));
  L := G + G;
  N := 0;
  for I := Length(L) downto 1 do
    if L[I] = 'a' then N := N + I;
  WriteLn('local sum ' + IntToStr(N));
  SetLength(Items, 2);
  Items[1].Name := 'word';
  Upcase1(Items[1].Name);
  WriteLn('field ' + Items[1].Name + ' ' + Codes(Items[1].Name) + ' ' + Items[1].Name[4]);
  Upcase1(G);
  WriteLn('var parameter ' + Codes(G));
  for I := 0 to 6 do Probe('hello', I);
  W := 'wide';
  WriteLn('wide ' + IntToStr(Length(W)) + ' ' + W[2] + W[4]);
end.
