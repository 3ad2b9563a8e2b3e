// An array index outside the array stops the script: "Out Of Range".
var
  A: array of String;
  I: Integer;
begin
  SetLength(A, 3);
  for I := 0 to 3 do
  begin
    WriteLn('writing ' + IntToStr(I));
    A[I] := 'x';
  end;
end.
