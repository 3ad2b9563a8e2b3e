// A division by zero inside a statement of several integer operators on
// locals stops the script at that line.
procedure Run;
var A, B, C, I: Integer;
begin
  A := 7;
  B := 3;
  for I := 3 downto 0 do
  begin
    C := (A + B * I) div I + A mod B;
    WriteLn(IntToStr(I) + ': ' + IntToStr(C));
  end;
end;

begin
  Run;
end.
