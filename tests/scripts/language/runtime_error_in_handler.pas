// An error raised inside an except block with no outer handler ends the
// script with that error.
var
  Z: Integer;
begin
  Z := 0;
  try
    Z := 1 div Z;
  except
    WriteLn('handling');
    RaiseException(erCustomError, 'handler failed');
  end;
  WriteLn('never');
end.
