// An IFDEF without its ENDIF stops before compiling.
{$IFDEF X}
begin
  WriteLn('never');
end.
