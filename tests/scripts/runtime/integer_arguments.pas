// Integer arguments computed where they are passed: from value and var
// parameters, locals, globals and constants, with each operator, wrapping
// around at 32 bits; arguments from variables of other integer types; and a
// division by zero in an argument, reported where it happens.
var
  G: Integer;
  Log: string;

function Show(N: Integer): Integer;
begin
  Log := Log + ' ' + IntToStr(N);
  Result := N;
end;

function Sum3(A, B, C: Integer): Integer;
begin
  Result := A + B + C;
end;

procedure FromVar(var X: Integer);
begin
  Show(X - 1);
  Show(X * X);
  X := Show(X + G);
end;

procedure FromLocals(N: Integer);
var
  L: Integer;
  B: Byte;
  W: Word;
  S: ShortInt;
  I64: Int64;
  C: Cardinal;
begin
  L := N * 3;
  B := 200;
  W := 65535;
  S := -5;
  I64 := 4294967296 + 7;
  C := 4000000000;
  Log := '';
  Show(N + 1); Show(N - 1); Show(N * 7); Show(N and 12); Show(N or 1); Show(N xor 255);
  Show(L - N); Show(G + N); Show(N - G); Show(N);
  Show(B + 1); Show(S - 1); Show(I64 + 1); Show(C);
  Show(B); Show(W); Show(S);
  WriteLn('locals:' + Log);
end;

var
  M, Z, V: Integer;
begin
  G := 10;
  FromLocals(6);

  Log := '';
  M := 2147483647;
  Show(M + 1); Show(M * 2); Show(-M - 2); Show(M xor -1);
  WriteLn('wrap:' + Log);

  Log := '';
  V := 5;
  FromVar(V);
  WriteLn('var:' + Log + ' -> ' + IntToStr(V));

  WriteLn('nested: ' + IntToStr(Sum3(Sum3(M - 2147483646, 2, 3), Show(G * 2), G - 1)));

  Log := '';
  Z := 0;
  try
    Show(G + 1);
    Show(G div Z);
    Show(G + 2);
  except
    WriteLn('caught: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  WriteLn('before the error:' + Log);
  Show(G mod Z);
end.
