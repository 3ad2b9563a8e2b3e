// Hints found before the first error are listed with it, in order.
procedure P;
var
  Unused: Integer;
begin
end;

begin
  P;
  Missing := 1;
end.
