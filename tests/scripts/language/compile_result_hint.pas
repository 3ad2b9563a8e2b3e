// A function that never sets Result gets a hint at its name.
function F: Integer;
begin
end;

begin
  F;
  Missing;
end.
