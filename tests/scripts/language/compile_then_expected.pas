// if without then.
var
  X: Integer;
begin
  X := 1;
  if X > 0 WriteLn('positive');
end.
