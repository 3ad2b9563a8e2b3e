// Windows line ends (CR LF) and a tab: rows and columns count lines and
// bytes, so the error is at row 5, column 2.
begin
  WriteLn('crlf');
	Missing;
end.
