// Run-time faults that a handler can take over, each with its own code and
// text: array index out of range, string index out of range, a call through
// an empty procedure variable, a division by zero in Int64 and mod.
type
  TProc = procedure;
var
  A: array of Integer;
  F: array[1..3] of Integer;
  S: String;
  C: Char;
  P: TProc;
  I: Integer;
  L, Zero: Int64;

procedure Report;
begin
  WriteLn(IntToStr(Ord(ExceptionType)) + ' ' + ExceptionToString(ExceptionType, ExceptionParam));
end;

begin
  SetLength(A, 2);
  I := 2;
  try
    A[I] := 1;
  except
    Report;
  end;
  I := -1;
  try
    A[I] := 1;
  except
    Report;
  end;
  I := 0;
  try
    F[I] := 1;
  except
    Report;
  end;
  S := 'abc';
  I := 4;
  try
    C := S[I];
  except
    Report;
  end;
  I := 0;
  try
    S[I] := 'x';
  except
    Report;
  end;
  try
    P();
  except
    Report;
  end;
  L := 5;
  try
    L := L div Zero;
  except
    Report;
  end;
  I := 0;
  try
    I := 7 mod I;
  except
    Report;
  end;
  WriteLn(S + ' ' + IntToStr(Length(A)));
end.
