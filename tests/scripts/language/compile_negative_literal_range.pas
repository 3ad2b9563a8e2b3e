// -9223372036854775808 is the most negative literal; one more is out of range.
var
  L: Int64;
begin
  L := -9223372036854775808;
  L := -9223372036854775809;
end.
