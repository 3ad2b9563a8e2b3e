// A forward declaration without its body, reported at its name.
procedure Later; forward;

begin
  Later;
end.
