// An include of several lines does not move the rows of the including file:
// an error after it is reported at its own row.
{$I include/lines.inc}
begin
  FromInclude;
  WriteLn(IntToStr(1 div Zero));
end.
