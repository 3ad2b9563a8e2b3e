// The text of every run-time error code, with a parameter where the text
// takes one ("Cannot Import" cuts it at the first control character).
var
  I: Integer;
begin
  for I := 0 to 25 do
    WriteLn(IntToStr(I) + ' ' + ExceptionToString(TIFException(I), 'P' + #9 + 'Q'));
  WriteLn(ExceptionToString(erCouldNotCallProc, '') + '|');
  WriteLn(ExceptionToString(erCustomError, '') + '|');
end.
