// Exception frames, then a run-time error no frame takes.
procedure Cleanup;
begin
  try
    WriteLn('work');
    Exit;
  finally
    WriteLn('cleanup');
  end;
end;

var n: Integer;
begin
  try
    n := 0;
    n := 10 div n;
  except
    WriteLn('caught ' + IntToStr(Ord(ExceptionType)) + ': ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  try
    try
      RaiseException(erCustomError, 'inner');
    finally
      WriteLn('finally first');
    end;
  except
    WriteLn('then except: ' + ExceptionParam);
  end;
  Cleanup;
  RaiseException(erCustomError, 'the end');
  WriteLn('never');
end.
