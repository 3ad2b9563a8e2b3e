// An error no handler takes ends the script with exit status 2 after the
// finally blocks on the way out have run; it is reported at the statement
// that raised it.
procedure Fail(const Why: String);
begin
  RaiseException(erCustomError, Why);
end;

begin
  WriteLn('start');
  try
    Fail('boom');
  finally
    WriteLn('finally runs');
  end;
  WriteLn('never');
end.
