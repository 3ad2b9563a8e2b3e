// Functions of the C library declared with external, called as any procedure.
function strlen(s: PChar): Cardinal; external 'strlen@libc.so.6 cdecl';
function abs(i: Integer): Integer; external 'abs@libc.so.6';
function pow(x, y: Double): Double; external 'pow@libm.so.6 stdcall';
function atoi(s: String): Integer; external 'atoi@libc.so.6 cdecl delayload';
var
  v: Variant;
begin
  WriteLn(IntToStr(strlen('automation')));
  WriteLn(IntToStr(abs(-7)) + ' ' + FloatToStr(pow(3, 4)) + ' ' + IntToStr(atoi('123abc')));
  try
    v.Open('x');
  except
    WriteLn(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  v := 5;
  try
    v.Open('x');
  except
    WriteLn(ExceptionToString(ExceptionType, ExceptionParam));
  end;
end.
