// A failing for bound is reported at the for statement.
var
  I, Z: Integer;
begin
  Z := 0;
  WriteLn('before');
  for I := 1 to 10 div Z do
    WriteLn('never');
end.
