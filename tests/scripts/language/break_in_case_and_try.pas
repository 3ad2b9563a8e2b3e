// break and continue inside a case inside try/finally, and inside try/finally
// inside a case, run the finally part and act on the loop.
procedure Run;
var
  I: Integer;
  S: String;
begin
  S := '';
  for I := 1 to 5 do
    try
      case I of
        3: break;
      else
        S := S + IntToStr(I);
      end;
    finally
      S := S + 'f';
    end;
  S := S + ' | ';
  for I := 1 to 5 do
    case I of
      2: try
           continue;
         finally
           S := S + 'f';
         end;
      4: try
           break;
         finally
           S := S + 'g';
         end;
    else
      S := S + IntToStr(I);
    end;
  WriteLn(S + ' i=' + IntToStr(I));
end;
begin
  Run;
  Run;
end.
