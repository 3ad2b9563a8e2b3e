// Warnings and hints of a script that runs to its end are not shown.
var
  B: Boolean;
  Unused: Integer;
begin
  B := True;
  if B and True then
    WriteLn('and True is redundant');
  if B or False then
    WriteLn('or False is redundant');
end.
