// A failing condition is reported at its if statement, inside the function
// where it fails.
function Ratio(A, B: Integer): Integer;
begin
  Result := 0;
  if A div B > 1 then
    Result := 1;
end;

begin
  WriteLn(IntToStr(Ratio(4, 1)));
  WriteLn(IntToStr(Ratio(4, 0)));
end.
