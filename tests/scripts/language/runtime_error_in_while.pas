// A while condition that fails on a later round is reported at the while.
var
  I, D: Integer;
begin
  I := 0;
  D := 2;
  while 10 div D > 0 do
  begin
    D := D - 1;
    I := I + 1;
  end;
end.
