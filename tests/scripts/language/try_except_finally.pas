// One try statement may carry both an except and a finally part, in either
// order; each part runs when its rules say so, with and without an error.
var
  Z, R: Integer;

procedure ExceptThenFinally(Fail: Boolean);
begin
  try
    WriteLn('  body');
    if Fail then
      R := 1 div Z;
    WriteLn('  body end');
  except
    WriteLn('  except');
  finally
    WriteLn('  finally');
  end;
  WriteLn('  after');
end;

procedure FinallyThenExcept(Fail: Boolean);
begin
  try
    WriteLn('  body');
    if Fail then
      R := 1 div Z;
    WriteLn('  body end');
  finally
    WriteLn('  finally');
  except
    WriteLn('  except');
  end;
  WriteLn('  after');
end;

begin
  Z := 0;
  WriteLn('except/finally, no error');
  ExceptThenFinally(False);
  WriteLn('except/finally, error');
  ExceptThenFinally(True);
  WriteLn('finally/except, no error');
  FinallyThenExcept(False);
  WriteLn('finally/except, error');
  FinallyThenExcept(True);
end.
