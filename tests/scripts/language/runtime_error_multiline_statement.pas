// A statement written over several lines is reported where it starts.
var
  S: String;
  Z: Integer;
begin
  Z := 0;
  S := 'a' +
    IntToStr(10 div Z) +
    'b';
  WriteLn(S);
end.
