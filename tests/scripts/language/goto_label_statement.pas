// A label stands directly before the statement it marks, as in standard Pascal.
procedure CountDown;
label
  Again, Done;
var
  N: Integer;
begin
  N := 3;
Again:
  WriteLn(IntToStr(N));
  N := N - 1;
  if N = 0 then
    goto Done;
  goto Again;
Done:
  WriteLn('lift-off');
end;

label
  Skip;
begin
  CountDown;
  goto Skip;
  WriteLn('never');
Skip:
  WriteLn('end');
end.
