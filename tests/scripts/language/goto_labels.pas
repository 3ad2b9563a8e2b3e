// goto jumps to a label of the same procedure, forward and backward (each
// label here marks an empty statement).
procedure CountDown;
label
  Again, Done;
var
  N: Integer;
begin
  N := 3;
Again: ;
  WriteLn(IntToStr(N));
  N := N - 1;
  if N = 0 then
    goto Done;
  goto Again;
Done: ;
  WriteLn('lift-off');
end;

label
  Skip;
begin
  CountDown;
  goto Skip;
  WriteLn('never');
Skip: ;
  WriteLn('end');
end.
