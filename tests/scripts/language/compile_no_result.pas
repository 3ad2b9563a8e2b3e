// A procedure has no value to assign.
procedure P;
begin
end;

var
  I: Integer;
begin
  I := P;
end.
