// An assignment whose right side fails leaves its target unchanged, and a
// call on the right side that changes the target does not mix with it.
var
  R, Z, X: Integer;
  S: String;

function Boom(N: Integer): Integer;
begin
  Result := 100 div N;
end;

function Fails: String;
begin
  RaiseException(erCustomError, 'x');
end;

function G: Integer;
begin
  X := 100;
  Result := 5;
end;

begin
  R := 7;
  Z := 0;
  try
    R := Boom(Z);
  except
  end;
  S := 'old';
  try
    S := 'new' + Fails;
  except
  end;
  X := 0;
  X := 1 + G;
  WriteLn(IntToStr(R) + ' ' + S + ' ' + IntToStr(X));
end.
