// Too few arguments, reported after the argument list.
procedure P(A, B: Integer);
begin
end;

begin
  P(1);
end.
