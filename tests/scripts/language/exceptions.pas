// try/except and try/finally: the handler sees the error's code and text,
// finally blocks run on both paths, errors travel out of called procedures
// and through nested blocks, and RaiseException/RaiseLastException raise.
var
  Z, R: Integer;

procedure Divide;
begin
  R := 10 div Z;
  WriteLn('never after the division');
end;

procedure GuardedDivide;
begin
  try
    Divide;
  finally
    WriteLn('finally in GuardedDivide');
  end;
  WriteLn('never after GuardedDivide''s try');
end;

procedure Fail(const Why: String);
begin
  RaiseException(erCustomError, Why);
end;

begin
  Z := 0;
  try
    R := 1 div Z;
    WriteLn('never');
  except
    WriteLn('caught ' + IntToStr(Ord(ExceptionType)) + ': ' + ExceptionToString(ExceptionType, ExceptionParam));
    if ExceptionType = ErDivideByZero then
      WriteLn('it is ErDivideByZero');
  end;
  WriteLn('goes on');

  try
    WriteLn('no error');
  finally
    WriteLn('finally without error');
  end;

  try
    WriteLn('no error');
  except
    WriteLn('never: except without error');
  end;

  try
    GuardedDivide;
  except
    WriteLn('caught from procedure: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;

  try
    try
      Fail('inner');
    except
      WriteLn('inner handler: ' + ExceptionParam);
    end;
    WriteLn('after inner handler');
  except
    WriteLn('never: outer handler');
  end;

  try
    try
      Fail('again');
    except
      WriteLn('first handler: ' + ExceptionParam);
      RaiseLastException;
    end;
  except
    WriteLn('second handler: ' + ExceptionParam + ' ' + IntToStr(Ord(ExceptionType)));
  end;

  try
    try
      R := 5 mod Z;
    except
      WriteLn('handler raises a new error');
      Fail('from handler');
    end;
  except
    WriteLn('outer got: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;

  try
    try
      Fail('through finally');
    finally
      WriteLn('inner finally runs first');
    end;
  except
    WriteLn('outer except: ' + ExceptionParam);
  end;

  try
    RaiseException(erException, 'plain');
  except
    WriteLn(ExceptionToString(ExceptionType, ExceptionParam) + ' / ' + IntToStr(Ord(ExceptionType)));
  end;
  WriteLn(ExceptionToString(ErTypeMismatch, '') + ' / ' + ExceptionToString(ErOutOfRange, '') + ' / ' + ExceptionToString(erCouldNotCallProc, 'x'));
  WriteLn('end');
end.
