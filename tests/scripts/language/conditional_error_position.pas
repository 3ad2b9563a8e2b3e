// Text switched off by a condition keeps its lines, so an error after it is
// reported at its own row and column.
{$IFDEF NOT_DEFINED}
procedure Hidden;
begin
  this is never compiled
end;
{$ENDIF}
begin
  Missing;
end.
