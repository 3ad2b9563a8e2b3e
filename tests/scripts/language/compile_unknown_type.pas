// A variable of an undeclared type.
var
  X: TNoSuchType;
begin
end.
