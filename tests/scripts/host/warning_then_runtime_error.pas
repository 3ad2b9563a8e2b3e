// A run-time error after a compilation with a warning: the warning's line,
// then the run-time error's line.
var
  B: Boolean;
  I: Integer;
begin
  B := True;
  I := 0;
  if B and True then
    I := 10 div I;
end.
