// goto may not jump out of a loop body; the error follows the loop.
procedure P;
label
  Out1;
var
  I: Integer;
begin
  while I < 3 do
  begin
    goto Out1;
  end;
Out1: ;
end;

begin
end.
