// break inside try/finally inside with inside a loop: the finally part still
// reaches the with members, then the loop ends.
type
  TR = record
    X: Integer;
    Log: String;
  end;
procedure Run;
var
  R: TR;
  I, K: Integer;
begin
  for I := 1 to 5 do
    with R do
      try
        if I = 3 then
          break;
        Log := Log + IntToStr(I);
      finally
        X := X + 1;
        Log := Log + 'f';
      end;
  K := 0;
  for I := 1 to 3 do
    if I > 1 then
      K := K + I;
  WriteLn(R.Log + ' ' + IntToStr(R.X) + ' ' + IntToStr(K));
end;
begin
  Run;
  Run;
end.
