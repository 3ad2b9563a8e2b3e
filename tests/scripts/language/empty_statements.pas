// Empty statements and blocks in every place a statement may stand, and
// statements without a semicolon before end and until.
var
  I: Integer;
  B: Boolean;
begin
  B := False;
  if B then else WriteLn('empty then branch');
  if not B then begin end else WriteLn('never');
  repeat until True;
  while B do ;
  for I := 1 to 3 do ;
  WriteLn(IntToStr(I));
  I := 0;
  repeat
    I := I + 1
  until I = 2;
  begin
    begin
      WriteLn('nested blocks ' + IntToStr(I))
    end
  end;
  case I of
    2: ;
  end
end.
