// break and continue leaving several case, try and with statements at once
// release exactly what each of them holds, so locals and temporaries after
// the loops are still right.
type
  TA = record
    X: Integer;
  end;

procedure Run;
var
  I, J, Total: Integer;
  S: String;
  A: TA;
begin
  S := 'start';
  Total := 0;
  I := 0;
  repeat
    I := I + 1;
    case I of
      1..10: case I mod 2 of
               1: case I of
                    7: break;
                  else
                    Total := Total + I;
                  end;
             end;
    end;
  until I > 20;
  WriteLn('three cases: ' + IntToStr(Total) + ' ' + IntToStr(I) + ' ' + S);

  Total := 0;
  for I := 1 to 5 do
    case I of
      1..5: case I mod 2 of
              0: try
                   if I = 4 then break;
                   Total := Total + 10;
                 finally
                   Total := Total + 1;
                 end;
            else
              Total := Total + 100;
            end;
    end;
  WriteLn('try in cases: ' + IntToStr(Total) + ' ' + IntToStr(I) + ' ' + S);

  Total := 0;
  I := 0;
  while I < 5 do
  begin
    I := I + 1;
    case I mod 2 of
      1: try
           case I of
             3: continue;
           end;
           Total := Total + I;
         except
         end;
    end;
    Total := Total + 1000;
  end;
  WriteLn('case in try in case: ' + IntToStr(Total) + ' ' + S);

  Total := 0;
  A.X := 0;
  for I := 1 to 3 do
    case I of
      2: with A do
           for J := 1 to 10 do
             case J of
               3: break;
             else
               X := X + J;
             end;
    else
      Total := Total + 100 * I;
    end;
  WriteLn('inner loop: ' + IntToStr(Total) + ' ' + IntToStr(A.X) + ' ' + S);
end;

begin
  Run;
  Run;
end.
