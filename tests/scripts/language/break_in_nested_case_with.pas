// continue inside a case inside a with inside a case inside a with inside a
// loop releases everything those statements hold.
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
  for I := 1 to 3 do
    with A do
      case I of
        2: with B do
             case I of
               2: continue;
             end;
      else
        X := X + I;
      end;
  S := S + IntToStr(A.X) + ' again';
  WriteLn(S);
end;
begin
  Run;
  Run;
end.
