// Application.HandleException shows the message of the exception being
// handled (printed in console mode); outside an except block nothing.
begin
  Application.HandleException(nil);
  try
    RaiseException(erCustomError, 'something failed');
  except
    Application.HandleException(nil);
  end;
  WriteLn('after');
end.
