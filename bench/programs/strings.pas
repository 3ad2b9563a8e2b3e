var s: String;
    i, total: Integer;
begin
  s := '';
  total := 0;
  for i := 1 to 2000000 do
  begin
    s := s + 'x';
    if Length(s) >= 1000 then
    begin
      total := total + Length(s);
      s := '';
    end;
  end;
end.
