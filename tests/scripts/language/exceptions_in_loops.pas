// Errors raised and handled over and over inside loops and recursion leave
// nothing behind: each handler sees its own error, and afterwards no error
// is current.
var
  I, R, Caught: Integer;
  Line: String;

function Risky(N: Integer): Integer;
begin
  if N = 0 then
    RaiseException(erCustomError, 'bottom');
  Result := Risky(N - 1) + 1;
end;

function Checked(N: Integer): String;
begin
  try
    Result := IntToStr(Risky(N));
  except
    Result := 'caught ' + ExceptionParam + ' at depth ' + IntToStr(N);
  end;
end;

begin
  Line := '';
  for I := 1 to 4 do
    try
      R := 12 div (I - 2);
      Line := Line + IntToStr(R) + ' ';
    except
      Line := Line + 'x ';
    end;
  WriteLn(Line);

  Caught := 0;
  for I := 1 to 20000 do
    try
      try
        R := I div 0;
      finally
        R := 0;
      end;
    except
      Caught := Caught + 1;
    end;
  WriteLn(IntToStr(Caught));

  WriteLn(Checked(50));
  WriteLn(IntToStr(Ord(ExceptionType)));
  try
    RaiseException(erCustomError, 'once');
  except
  end;
  WriteLn(IntToStr(Ord(ExceptionType)));
end.
