// A global declared twice.
var
  N: Integer;
  N: String;
begin
end.
