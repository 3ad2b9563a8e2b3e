// An enumeration value beyond its set's size and a constant index outside a
// static array are run-time errors a handler can take.
type
  TSmall = (One, Two, Three);
var
  S: set of TSmall;
  E: TSmall;
  F: array[1..3] of Integer;
  B: Boolean;
begin
  S := [One];
  E := TSmall(5);
  try
    B := E in S;
    WriteLn('never');
  except
    WriteLn(IntToStr(Ord(ExceptionType)) + ' ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  try
    F[4] := 1;
    WriteLn('never');
  except
    WriteLn(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  try
    F[0] := 1;
    WriteLn('never');
  except
    WriteLn(ExceptionToString(ExceptionType, ExceptionParam));
  end;
end.
