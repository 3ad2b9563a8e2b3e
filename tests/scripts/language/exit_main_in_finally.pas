// exit in the main block inside try/finally runs the finally part and ends
// the script normally.
var I: Integer;
begin
  for I := 1 to 3 do
    try
      if I = 2 then Exit;
      WriteLn(IntToStr(I));
    finally
      WriteLn('finally ' + IntToStr(I));
    end;
  WriteLn('never');
end.
