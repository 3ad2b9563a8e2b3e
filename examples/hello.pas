// The first script: shows a message box. In console mode, or where there is
// no display, the text is printed on standard output instead.
begin
  ShowMessage('Hello, world!');
end.
