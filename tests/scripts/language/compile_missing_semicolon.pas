// A missing semicolon between two calls is reported at the second one.
procedure Greet;
begin
  WriteLn('a')
  WriteLn('b');
end;

begin
  Greet;
end.
