// A case range whose bounds do not fit the selector is one type mismatch.
var
  I: Integer;
begin
  case I of
    'a'..'b': ;
  end;
end.
