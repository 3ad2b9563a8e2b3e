// A float does not go into an Integer without Round or Trunc.
var I: Integer; X: Extended; C: Char; S: String; B: Boolean;
begin
  X := 2.5;
  I := X;
  WriteLn(IntToStr(I));
end.
