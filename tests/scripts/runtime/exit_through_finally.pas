// An exit inside try ... finally runs the finally block, returns, and leaves
// no exception frame behind for later errors to land in.
var k, x, zero: Integer;

procedure G(var r: Integer);
begin
  try
    r := 1;
    exit;
  finally
    r := r + 10;
  end;
end;

begin
  G(k);
  zero := 0;
  try
    x := 5 div zero;
  except
    WriteLn('caught');
  end;
  WriteLn(IntToStr(k));
end.
