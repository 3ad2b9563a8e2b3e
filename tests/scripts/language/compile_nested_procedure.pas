// Procedures cannot be nested in this dialect.
procedure Outer;
  procedure Inner;
  begin
  end;
begin
end;
begin
end.
