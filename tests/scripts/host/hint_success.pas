// A script that compiles with a hint and runs to its end reports nothing.
var
  Unused: Integer;
begin
  WriteLn('ran');
end.
