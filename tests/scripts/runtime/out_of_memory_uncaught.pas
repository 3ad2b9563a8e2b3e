{ A recursion that builds ever longer strings runs out of the memory budget
  and ends with the script's "Out Of Memory" error at the statement that
  asked for more. }
procedure Deeper(s : String);
begin
  Deeper(s + StringOfChar('y', 10000));
end;

begin
  WriteLn('start');
  Deeper('');
end.
