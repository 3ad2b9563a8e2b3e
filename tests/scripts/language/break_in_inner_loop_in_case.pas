// break in a case inside an inner loop that itself stands in a case of an
// outer loop leaves only the inner loop.
var
  I, J, K: Integer;
  S: String;
begin
  S := '';
  for I := 1 to 3 do
    case I of
      2: for J := 1 to 3 do
           case J of
             2: break;
           else
             S := S + IntToStr(I) + IntToStr(J) + ' ';
           end;
    else
      S := S + IntToStr(I) + ' ';
    end;
  K := 0;
  for I := 1 to 4 do
    if I > 2 then
      K := K + I;
  WriteLn(S + IntToStr(K));
end.
