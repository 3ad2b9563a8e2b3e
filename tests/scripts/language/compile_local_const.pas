// Procedures have no local constant sections.
procedure P;
const
  K = 1;
begin
end;

begin
end.
