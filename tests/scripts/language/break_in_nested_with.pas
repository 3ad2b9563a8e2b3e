// break inside two nested with statements inside a loop releases both.
type
  TA = record
    X: Integer;
  end;
  TB = record
    Y: Integer;
  end;
procedure Run;
var
  A: TA;
  B: TB;
  I: Integer;
  S: String;
begin
  S := '';
  for I := 1 to 5 do
    with A do
      with B do
      begin
        X := X + 1;
        Y := Y + 10;
        if I = 3 then
          break;
      end;
  S := 'after';
  for I := 1 to 2 do
    if I = 2 then
      S := S + ' ok';
  WriteLn(IntToStr(A.X) + ' ' + IntToStr(B.Y) + ' ' + S);
end;
begin
  Run;
  Run;
end.
