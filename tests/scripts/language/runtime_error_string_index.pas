// Reading a character past the end of a string stops the script.
var
  S: String;
  C: Char;
begin
  S := 'ab';
  C := S[2];
  WriteLn(C);
  C := S[3];
  WriteLn('never');
end.
