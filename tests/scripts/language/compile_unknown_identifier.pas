// An unknown name stops the compilation at the name itself.
procedure Show(N: Integer);
begin
  WriteLn(IntToStr(N + Offset));
end;

begin
  Show(1);
end.
