// break and continue inside a case nested in another case inside a loop
// release both case statements' temporaries.
procedure Run;
var
  I, J, Total: Integer;
  S: String;
begin
  Total := 0;
  for I := 1 to 5 do
  begin
    case I mod 2 of
      0: case I of
           4: break;
         else
           Total := Total + 100;
         end;
    else
      Total := Total + 1;
    end;
  end;
  S := 'after';
  for J := 1 to 3 do
    if J = 2 then
      S := S + ' two';
  WriteLn(IntToStr(Total) + ' i=' + IntToStr(I) + ' ' + S);
  Total := 0;
  I := 0;
  while I < 6 do
  begin
    I := I + 1;
    case I mod 3 of
      0: case I of
           3: continue;
           6: begin Total := Total + 1000; continue; end;
         end;
    end;
    Total := Total + I;
  end;
  if Total > 0 then
    WriteLn(IntToStr(Total));
end;

begin
  Run;
  Run;
end.
