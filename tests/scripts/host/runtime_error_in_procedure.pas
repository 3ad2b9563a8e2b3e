// The failing statement inside a procedure is reported; an error the script
// handles itself is not.
procedure Fail(Divisor: Integer);
var
  R: Integer;
begin
  try
    R := 1 div Divisor;
  except
    WriteLn('handled: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  R := 2 div Divisor;
  WriteLn(IntToStr(R));
end;

begin
  Fail(0);
end.
