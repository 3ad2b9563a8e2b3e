// A var parameter needs a variable; the error points at the argument.
procedure Bump(var N: Integer);
begin
  N := N + 1;
end;

begin
  Bump(3 + 4);
end.
