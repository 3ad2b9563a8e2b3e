{ String lists filled, copied, reversed and cleaned. }
procedure Dump(const title: String; lst: TStringList);
var
  i: Integer;
  s: String;
begin
  s := title + ' (' + IntToStr(lst.Count) + '):';
  for i := 0 to lst.Count - 1 do
    s := s + ' [' + lst[i] + ']';
  WriteLn(s);
end;

var
  a, b: TStringList;
begin
  listCreate(a);
  listCreate(b);
  strParse(a, 'a,,b,', ',');
  Dump('parsed', a);
  strParse(a, '', ',');
  Dump('empty text keeps', a);
  b.Add('x');
  b.Add('X');
  b.Add('y');
  listAppend(a, b);
  Dump('appended', a);
  Dump('source unchanged', b);
  listCopy(a, b);
  Dump('copied', b);
  listDelDuplicates(b);
  Dump('no duplicates', b);
  listReverse(b);
  Dump('reversed', b);
  a.Free;
  b.Free;
end.
