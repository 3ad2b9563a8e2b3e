// Calls made while exception frames are open: in the caller (the main
// block's try), in the callee, and both; an exception leaving a call in the
// middle of an expression whose other operands are still on the stack.
var
  Log: string;
  I, Total, Caught: Integer;

function Fib(N: Integer): Integer;
begin
  if N < 2 then Result := N else Result := Fib(N - 1) + Fib(N - 2);
end;

function Fail(N: Integer): Integer;
begin
  if N mod 3 = 0 then RaiseException(erCustomError, 'three ' + IntToStr(N));
  Result := N * 10;
end;

// Its own frame around each call; an exit inside the finally block's try.
function Careful(N: Integer): Integer;
begin
  Result := 0;
  try
    if N > 4 then Exit;
    Result := Fib(N) + Careful(N + 1);
  finally
    Log := Log + IntToStr(N);
  end;
end;

// The left operand and the argument of the second call are on the stack
// when the second call raises.
function Sum(A, B: Integer): Integer;
begin
  Result := Fib(A) * 100 + Fail(B) + (A + B) div 2;
end;

begin
  try
    WriteLn('fib ' + IntToStr(Fib(18)));
    WriteLn('careful ' + IntToStr(Careful(1)) + ' log ' + Log);
    Total := 0;
    Caught := 0;
    for I := 1 to 30 do
    begin
      try
        Total := Total + Sum(I mod 7, I);
      except
        Caught := Caught + 1;
        Log := ExceptionParam;
      end;
    end;
    WriteLn('sum ' + IntToStr(Total) + ' caught ' + IntToStr(Caught) + ' last ' + Log);
    WriteLn('after ' + IntToStr(Fib(12) + Sum(5, 4)));
    I := Sum(2, 9);
    WriteLn('not reached');
  except
    WriteLn('outer ' + ExceptionParam + ' ' + IntToStr(Total));
  end;
end.
