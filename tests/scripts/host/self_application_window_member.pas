// Showing the runtime module needs a window, which it does not have: the
// script is refused at load time, naming the member.
begin
  WriteLn('never printed');
  Self.Show;
end.
