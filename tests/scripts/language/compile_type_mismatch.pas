// A value that cannot be assigned is reported once the right side is read.
var
  I: Integer;
begin
  I := 'text';
end.
