// Succ and Pred of characters; an Integer tested against a set of bytes
// (an element number beyond the set's 256 bits is a run-time error).
var
  C: Char;
  I: Integer;
begin
  C := 'a';
  WriteLn(Succ('x') + Pred('b') + Succ(C) + Succ(Succ(C)));
  I := 3;
  if I in [1, 3, 5] then
    WriteLn('3 in');
  I := 4;
  if not (I in [1, 3, 5]) then
    WriteLn('4 not in');
  I := 300;
  try
    if I in [1, 3, 5] then
      WriteLn('never');
  except
    WriteLn(ExceptionToString(ExceptionType, ExceptionParam));
  end;
end.
