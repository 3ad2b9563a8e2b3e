var
  I: Integer;
begin
  I := 1
  I := 2;
end.
