// exit leaves the current procedure at once (a function keeps the Result set
// so far); finally blocks on the way out run first, also when exit stands in
// a finally or except block itself. exit in the main block ends the script.
var
  Z: Integer;

function FirstNegative(A, B, C: Integer): Integer;
begin
  Result := -1;
  if A < 0 then begin Result := 1; Exit; end;
  if B < 0 then begin Result := 2; Exit; end;
  if C < 0 then begin Result := 3; Exit; end;
end;

procedure ExitInTry;
begin
  try
    WriteLn('try body');
    Exit;
    WriteLn('never');
  finally
    WriteLn('finally after exit');
  end;
  WriteLn('never after try');
end;

procedure ExitInFinally;
begin
  try
    WriteLn('body');
  finally
    WriteLn('finally');
    Exit;
    WriteLn('never in finally');
  end;
  WriteLn('never after finally');
end;

procedure ExitInExcept;
begin
  try
    Z := 1 div Z;
  except
    WriteLn('except');
    Exit;
  end;
  WriteLn('never after except');
end;

procedure ExitThroughNested;
begin
  try
    try
      Exit;
    finally
      WriteLn('inner finally');
    end;
  finally
    WriteLn('outer finally');
  end;
end;

function ResultChangedInFinally: Integer;
begin
  Result := 5;
  try
    Exit;
  finally
    Result := 6;
  end;
end;

procedure ExitInLoop;
var
  I: Integer;
begin
  for I := 1 to 10 do
  begin
    if I = 3 then
      Exit;
    WriteLn('loop ' + IntToStr(I));
  end;
  WriteLn('never after loop');
end;

begin
  WriteLn(IntToStr(FirstNegative(1, -1, -1)) + ' ' + IntToStr(FirstNegative(1, 1, -1)) + ' ' + IntToStr(FirstNegative(1, 1, 1)));
  ExitInTry;
  ExitInFinally;
  Z := 0;
  ExitInExcept;
  ExitThroughNested;
  WriteLn(IntToStr(ResultChangedInFinally));
  ExitInLoop;
  WriteLn('main goes on');
  Exit;
  WriteLn('never in main');
end.
