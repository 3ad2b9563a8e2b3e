// IFDEF takes one symbol, checked even inside switched-off text.
{$IFDEF OFF}
  {$IFDEF A B}
  {$ENDIF}
{$ENDIF}
begin
end.
