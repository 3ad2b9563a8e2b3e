// Variables take no initial value in their declaration.
var I: Integer = 5;
begin
end.
