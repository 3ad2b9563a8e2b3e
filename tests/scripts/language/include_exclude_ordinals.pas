// Include and Exclude take any ordinal element: an Integer variable or
// literal, an Int64, a Word, an enumeration, a Char. Elements outside the
// set's range are ignored.
type
  TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun);
  TDays = set of TDay;
  TBytes = set of Byte;
  TChars = set of Char;
var
  Bytes: TBytes;
  Days: TDays;
  Chars: TChars;
  I, K: Integer;
  L: Int64;
  W: Word;
  Line: String;

function Members(const S: TBytes): String;
var
  I: Integer;
begin
  Result := '';
  for I := 0 to 255 do
    if I in S then Result := Result + IntToStr(I) + ' ';
end;

begin
  Bytes := [];
  Include(Bytes, 100);
  I := 7;
  Include(Bytes, I);
  L := 255;
  Include(Bytes, L);
  W := 0;
  Include(Bytes, W);
  Include(Bytes, 256);
  Include(Bytes, -1);
  L := 4294967296 + 3;
  Include(Bytes, L);
  WriteLn(Members(Bytes));
  Exclude(Bytes, 100);
  Exclude(Bytes, I);
  Exclude(Bytes, 1000);
  WriteLn(Members(Bytes));

  Days := [Mon];
  Include(Days, Wed);
  Include(Days, Sun);
  Exclude(Days, Mon);
  Line := '';
  for K := 0 to 6 do
    if TDay(K) in Days then Line := Line + IntToStr(K) + ' ';
  WriteLn(Line);

  Chars := [];
  Include(Chars, 'a');
  Include(Chars, #255);
  if ('a' in Chars) and (#255 in Chars) and not ('b' in Chars) then WriteLn('chars a and #255');
end.
