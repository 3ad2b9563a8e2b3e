// Warnings about Boolean constants, each at its constant, are listed before
// the error of a failed compilation.
var
  X: Integer;
begin
  if False and (X > 0) then
    X := 1;
  if (X > 0) or True then
    X := 2;
  if (X > 0) or False then
    X := 3;
  Missing;
end.
