{ Using a string list after Free is a run-time error, not a crash. }
var
  sl : TStringList;
begin
  sl := TStringList.Create;
  sl.Add('x');
  sl.Free;
  WriteLn('freed');
  sl.Add('y');
  WriteLn('not reached');
end.
