// Calls of script procedures and functions: results used inside expressions,
// by-value Integer and Double parameters next to var and out parameters,
// deep recursion, exceptions raised several calls down, and finally blocks
// run on the way out.
function Fib(N: Integer): Integer;
begin
  if N < 2 then Result := N else Result := Fib(N - 1) + Fib(N - 2);
end;

function Tak(X, Y, Z: Integer): Integer;
begin
  if Y < X then
    Result := Tak(Tak(X - 1, Y, Z), Tak(Y - 1, Z, X), Tak(Z - 1, X, Y))
  else
    Result := Z;
end;

function Depth(N: Integer): Integer;
begin
  if N = 0 then Result := 0 else Result := 1 + Depth(N - 1);
end;

function Half(X: Double): Double;
begin
  Result := X / 2;
end;

function Power(B: Double; E: Integer): Double;
begin
  if E = 0 then Result := 1 else Result := B * Power(B, E - 1);
end;

// Counts the calls in Calls and leaves the sum of 1..N in Sum.
procedure SumTo(N: Integer; var Sum: Integer; var Calls: Integer);
begin
  Inc(Calls);
  if N > 0 then begin
    Sum := Sum + N;
    SumTo(N - 1, Sum, Calls);
  end;
end;

procedure Split(X: Integer; out Q, R: Integer);
begin
  Q := X div 10;
  R := X mod 10;
end;

// The by-value parameter is a copy: changing it leaves the caller's variable.
function Consume(N: Integer): Integer;
begin
  N := N * 2;
  Result := N;
end;

function Divide(A, B, Level: Integer): Integer;
begin
  if Level > 0 then
    Result := Divide(A, B, Level - 1) + 1
  else
    Result := A div B;
end;

var
  Trace: string;

function Guarded(Level: Integer): Integer;
begin
  try
    if Level = 0 then RaiseException(erCustomError, 'bottom');
    Result := Guarded(Level - 1);
  finally
    Trace := Trace + IntToStr(Level);
  end;
end;

var
  S, C, Q, R, V, I: Integer;
  D: Double;
begin
  WriteLn('fib ' + IntToStr(Fib(20)) + ' ' + IntToStr(Fib(0)) + ' ' + IntToStr(Fib(1)));
  WriteLn('tak ' + IntToStr(Tak(18, 12, 6)));
  WriteLn('expr ' + IntToStr(Fib(10) * 2 - Fib(5) + Fib(Fib(6)) div 3));
  WriteLn('depth ' + IntToStr(Depth(20000)));
  D := Half(Half(7.0)) + Power(1.5, 3);
  WriteLn('double ' + FloatToStr(D) + ' ' + FloatToStr(Power(0.1, 3)));
  S := 0;
  C := 0;
  SumTo(100, S, C);
  WriteLn('var ' + IntToStr(S) + ' ' + IntToStr(C));
  Split(427, Q, R);
  WriteLn('out ' + IntToStr(Q) + ' ' + IntToStr(R));
  V := 21;
  WriteLn('value ' + IntToStr(Consume(V)) + ' ' + IntToStr(V));
  V := 0;
  for I := 1 to 10 do V := V + Consume(I) - Fib(I mod 5);
  WriteLn('loop ' + IntToStr(V));
  try
    V := Divide(10, 0, 5);
    WriteLn('not reached');
  except
    WriteLn('caught ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  WriteLn('after ' + IntToStr(Divide(10, 3, 4)));
  try
    Guarded(4);
  except
    WriteLn('guarded ' + ExceptionParam + ' trace ' + Trace);
  end;
  WriteLn('fib again ' + IntToStr(Fib(15)));
  // Uncaught: reported at the division inside the innermost call.
  WriteLn(IntToStr(Divide(1, 0, 3)));
end.
