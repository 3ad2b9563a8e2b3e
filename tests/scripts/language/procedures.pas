// Procedures and functions: value, const, var and out parameters, Result,
// recursion, nested calls, forward declarations, shadowing and zeroed locals.
var
  G, X, Y: Integer;
  S: String;

procedure Swap(var A, B: Integer);
var
  T: Integer;
begin
  T := A;
  A := B;
  B := T;
end;

procedure SetBoth(out A: Integer; out Text: String);
begin
  A := 42;
  Text := 'set';
end;

procedure TryChange(V: Integer; const Text: String);
begin
  V := V + 100;
  WriteLn('inside: ' + IntToStr(V) + ' ' + Text);
end;

procedure Append(var Text: String; const Tail: String);
begin
  Text := Text + Tail;
end;

function Factorial(N: Integer): Integer;
begin
  if N <= 1 then
    Result := 1
  else
    Result := N * Factorial(N - 1);
end;

function Fib(N: Integer): Integer;
begin
  if N < 2 then
    Result := N
  else
    Result := Fib(N - 1) + Fib(N - 2);
end;

function Add(A, B: Integer): Integer;
begin
  Result := A + B;
end;

function Twice(A: Integer): Integer;
begin
  Result := A;
  Result := Result + Result;
end;

function IsEven(N: Integer): Boolean; forward;

function IsOdd(N: Integer): Boolean;
begin
  if N = 0 then
    Result := False
  else
    Result := IsEven(N - 1);
end;

function IsEven(N: Integer): Boolean;
begin
  if N = 0 then
    Result := True
  else
    Result := IsOdd(N - 1);
end;

procedure Shadow(G: Integer);
begin
  G := G + 1;
  WriteLn('parameter G ' + IntToStr(G));
end;

procedure BumpGlobal;
begin
  G := G + 1;
end;

procedure Fresh;
var
  N: Integer;
  T: String;
  B: Boolean;
begin
  WriteLn('fresh locals [' + IntToStr(N) + '][' + T + ']');
  if not B then
    WriteLn('false by default');
  N := 9;
  T := 'used';
end;

function Describe(N: Integer): String;
begin
  Result := 'n=' + IntToStr(N);
end;

begin
  X := 1;
  Y := 2;
  Swap(X, Y);
  WriteLn(IntToStr(X) + ' ' + IntToStr(Y));
  SetBoth(X, S);
  WriteLn(IntToStr(X) + ' ' + S);
  TryChange(X, 'const');
  WriteLn('outside: ' + IntToStr(X));
  S := 'a';
  Append(S, 'b');
  Append(S, S);
  WriteLn(S);
  WriteLn(IntToStr(Factorial(10)) + ' ' + IntToStr(Fib(15)));
  WriteLn(IntToStr(Add(Add(1, 2), Add(Twice(3), Factorial(3)))));
  WriteLn(IntToStr(Twice(Twice(Twice(1)))));
  if IsEven(10) and IsOdd(7) and not IsEven(3) then
    WriteLn('mutual recursion ok');
  G := 5;
  Shadow(G);
  WriteLn('global G ' + IntToStr(G));
  BumpGlobal;
  BumpGlobal;
  WriteLn('global G ' + IntToStr(G));
  Fresh;
  Fresh;
  WriteLn(Describe(Add(2, 3)) + ', ' + Describe(Length(Describe(7))));
end.
