// A failing case selector is reported at its case statement.
var
  Z: Integer;
begin
  Z := 0;
  if Z = 0 then
    case 5 mod Z of
      0: WriteLn('never');
    end;
end.
