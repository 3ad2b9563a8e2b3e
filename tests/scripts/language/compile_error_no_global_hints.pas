// Hints about unused globals are made only for a compilation that succeeds,
// so a failed one shows just its error.
var
  Unused: Integer;
begin
  Missing;
end.
