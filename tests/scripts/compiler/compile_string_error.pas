// An unterminated string is one error.
begin
  WriteLn('abc);
end.
