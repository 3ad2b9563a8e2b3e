// break outside a loop.
begin
  WriteLn('x');
  break;
end.
