function Tak(x, y, z: Integer): Integer;
begin
  if y < x then
    Result := Tak(Tak(x - 1, y, z), Tak(y - 1, z, x), Tak(z - 1, x, y))
  else
    Result := z;
end;

var r: Integer;
begin
  r := Tak(24, 16, 8);
  if r <> 9 then RaiseException(erCustomError, 'wrong result');
end.
