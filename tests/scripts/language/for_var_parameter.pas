// A var parameter as for-loop variable counts in the caller's variable.
var
  G: Integer;
procedure Loop(var I: Integer);
var
  S: String;
begin
  S := '';
  for I := 1 to 3 do
    S := S + IntToStr(I);
  WriteLn(S);
end;
begin
  Loop(G);
  WriteLn(IntToStr(G));
  for G := 5 downto 4 do
    WriteLn(IntToStr(G));
end.
