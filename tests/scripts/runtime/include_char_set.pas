// Include and Exclude on a set of Char take characters as elements.
var
  Chars: set of Char;
begin
  Chars := ['a'];
  Include(Chars, 'b');
  if 'b' in Chars then WriteLn('included');
  Exclude(Chars, 'a');
  if not ('a' in Chars) then WriteLn('excluded');
  if Chars = ['b'] then WriteLn('only b');
end.
