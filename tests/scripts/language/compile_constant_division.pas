// Constant operands are computed while compiling, so a division of
// constants by zero is a compile error.
var
  I: Integer;
begin
  I := 10 div 0;
end.
