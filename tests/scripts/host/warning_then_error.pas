// Messages before the first error are listed too, in order.
var
  B: Boolean;
begin
  B := True;
  if B and True then
    WriteLn('never compiled');
  Missing;
end.
