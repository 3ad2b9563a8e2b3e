// A run-time error that ends the script is reported with its statement's
// row and column, and the exit status is 2.
var
  I: Integer;
begin
  WriteLn('before');
  I := 0;
  I := 10 div I;
  WriteLn('never');
end.
