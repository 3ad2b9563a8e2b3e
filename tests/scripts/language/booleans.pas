// Boolean operators. and/or evaluate both operands every time: the right
// operand runs even when the left one already decides the result.
var
  A, B: Boolean;
  Calls, I: Integer;

function BoolText(B: Boolean): String;
begin
  if B then Result := 'True' else Result := 'False';
end;

function Touch(R: Boolean): Boolean;
begin
  Calls := Calls + 1;
  Result := R;
end;

begin
  A := True;
  B := False;
  WriteLn(BoolText(A and B) + ' ' + BoolText(A or B) + ' ' + BoolText(A xor B) + ' ' + BoolText(A xor A) + ' ' + BoolText(not B));
  WriteLn(BoolText(not A or B) + ' ' + BoolText(not (A or B)) + ' ' + BoolText(A and not B));
  WriteLn(BoolText(B <> A) + ' ' + BoolText(A = True) + ' ' + IntToStr(Ord(A)) + ' ' + IntToStr(Ord(B)));
  A := 3 > 2;
  WriteLn(BoolText(A));
  A := (1 < 2) and (2 < 1);
  WriteLn(BoolText(A));

  Calls := 0;
  if Touch(False) and Touch(True) then
    WriteLn('wrong');
  WriteLn('and calls: ' + IntToStr(Calls));
  Calls := 0;
  if Touch(True) or Touch(False) then
    WriteLn('or true');
  WriteLn('or calls: ' + IntToStr(Calls));
  Calls := 0;
  A := Touch(False) and Touch(False) and Touch(False);
  WriteLn(BoolText(A) + ' calls: ' + IntToStr(Calls));

  I := 0;
  try
    if (I <> 0) and (10 div I > 1) then
      WriteLn('wrong');
    WriteLn('not reached');
  except
    WriteLn('right operand ran: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
end.
