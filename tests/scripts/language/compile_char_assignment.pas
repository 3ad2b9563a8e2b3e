// A character of a string takes a character, not a number.
var
  S: String;
begin
  S := 'abc';
  S[1] := 65;
end.
