// A script of declarations only compiles and runs without doing anything.
const
  Greeting = 'never printed';
var
  Counter: Integer;

procedure Hello;
begin
  WriteLn(Greeting);
end;
