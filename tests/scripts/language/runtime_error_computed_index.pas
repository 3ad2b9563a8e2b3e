// An element of a local static array by a computed index past its end
// stops the script at that access, after the statements before it ran.
procedure Fill(N: Integer);
var A: array[1..4] of Double;
    I: Integer;
begin
  for I := 1 to N do
  begin
    WriteLn('element ' + IntToStr(I));
    A[I * 2 - I] := I * 0.5;
  end;
end;

begin
  Fill(5);
  WriteLn('not reached');
end.
