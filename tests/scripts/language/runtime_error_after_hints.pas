// A script that compiles with hints and then stops with a run-time error
// lists the hints before the run-time error.
var
  Unused: Integer;
  Z: Integer;

procedure Work;
var
  Spare: String;
begin
  Z := 10 div Z;
end;

begin
  Z := 0;
  Work;
end.
