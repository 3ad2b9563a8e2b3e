// Errors raised in finally and except blocks, handlers nested in handlers,
// errors through procedure variables, and exit from a loop inside try blocks.
type
  TProc = procedure(N: Integer);
var
  R, Z: Integer;
  P: TProc;

function Boom(N: Integer): Integer;
begin
  Result := 100 div N;
end;

procedure Crash(N: Integer);
begin
  R := N div Z;
end;

procedure Nested;
begin
  try
    try
      R := 1 div Z;
    finally
      RaiseException(erCustomError, 'from finally');
    end;
  except
    WriteLn('nested got: ' + ExceptionParam);
  end;
end;

procedure InHandler;
begin
  try
    R := 1 div Z;
  except
    try
      RaiseException(erCustomError, 'inner');
    except
      WriteLn('handler in handler: ' + ExceptionParam);
    end;
    WriteLn('outer handler still: ' + IntToStr(Ord(ExceptionType)));
  end;
end;

function Loopy: Integer;
var
  I: Integer;
begin
  Result := 0;
  try
    for I := 1 to 10 do
    begin
      try
        if I = 3 then
          Exit;
        Result := Result + I;
      except
        Result := -1;
      end;
    end;
  finally
    Result := Result * 10;
  end;
end;

begin
  Z := 0;
  try
    R := Boom(0);
  except
    WriteLn('from a function: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  try
    RaiseException(ErDivideByZero, '');
  except
    WriteLn(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  P := @Crash;
  try
    P(5);
  except
    WriteLn('through pointer: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  Nested;
  InHandler;
  WriteLn(IntToStr(Loopy));
end.
