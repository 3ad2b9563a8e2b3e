// A failing until condition is reported at the until.
var
  I, D: Integer;
begin
  I := 0;
  D := 3;
  repeat
    I := I + 1;
    D := D - 1;
    WriteLn(IntToStr(I));
  until 6 div D = 0;
end.
