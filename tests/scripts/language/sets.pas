// Sets of enumerations, characters and bytes: in, Include/Exclude, union,
// difference, intersection, equality and the subset tests.
type
  TShade = (Red, Green, Blue, Yellow);
  TShades = set of TShade;
var
  S, T, U: TShades;
  Chars: set of Char;
  Bytes: set of Byte;
  C: TShade;
  Ch: Char;
  B: Byte;
  I: Integer;
  Line: String;

function BoolText(B: Boolean): String;
begin
  if B then Result := 'True' else Result := 'False';
end;

function Show(const X: TShades): String;
var
  K: TShade;
begin
  Result := '[';
  for K := Red to Yellow do
    if K in X then
      Result := Result + IntToStr(Ord(K));
  Result := Result + ']';
end;

begin
  WriteLn(Show(S));
  S := [Red, Blue];
  WriteLn(Show(S) + ' ' + BoolText(Red in S) + ' ' + BoolText(Green in S));
  Include(S, Green);
  Exclude(S, Red);
  Exclude(S, Yellow);
  WriteLn(Show(S));
  T := [Blue, Yellow];
  U := S + T;
  WriteLn(Show(U));
  U := S - T;
  WriteLn(Show(U));
  U := S * T;
  WriteLn(Show(U));
  U := [];
  WriteLn(Show(U) + ' ' + BoolText(U = []));
  WriteLn(BoolText(S = [Green, Blue]) + ' ' + BoolText(S <> T) + ' ' + BoolText([Blue] <= S) + ' ' + BoolText(S <= T) + ' ' + BoolText(S >= [Green]));
  C := Yellow;
  if not (C in S) then
    WriteLn('yellow not in s');

  Chars := ['a', 'e', 'i', 'o', 'u'];
  Line := '';
  for I := 1 to 11 do
  begin
    Ch := Chr(Ord('a') + I - 1);
    if Ch in Chars then
      Line := Line + Ch;
  end;
  Chars := Chars + ['z'];
  WriteLn(Line + ' ' + BoolText('z' in Chars) + ' ' + BoolText('b' in Chars));

  Bytes := [1, 3, 5, 200];
  B := 7;
  Include(Bytes, B);
  B := 3;
  Exclude(Bytes, B);
  Line := '';
  for I := 0 to 255 do
  begin
    B := I;
    if B in Bytes then
      Line := Line + IntToStr(B) + ' ';
  end;
  WriteLn(Line);
end.
