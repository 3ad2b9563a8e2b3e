// break and continue inside with and case statements inside loops release
// what those statements hold and act on the loop.
type
  TRec = record
    A, B: Integer;
  end;
var
  R: TRec;
  I, J: Integer;
  Line: String;
begin
  Line := '';
  for I := 1 to 5 do
    with R do
    begin
      if I = 2 then
        continue;
      if I = 4 then
        break;
      A := A + I;
      Line := Line + IntToStr(A) + ' ';
    end;
  WriteLn(Line + 'i=' + IntToStr(I));
  Line := '';
  I := 0;
  while I < 10 do
  begin
    I := I + 1;
    with R do
      case I mod 3 of
        0: continue;
        1: begin
             B := B + 1;
             if B > 2 then
               break;
           end;
      else
        Line := Line + IntToStr(I);
      end;
  end;
  WriteLn(Line + ' i=' + IntToStr(I) + ' b=' + IntToStr(R.B));
  J := 0;
  for I := 1 to 1000 do
    with R do
    begin
      if I mod 2 = 0 then continue;
      J := J + 1;
    end;
  WriteLn(IntToStr(J));
end.
