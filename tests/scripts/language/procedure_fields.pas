// Procedure values held in record fields and array elements are called
// directly through the field.
type
  TFn = function(X: Integer): Integer;
  TH = record
    Fn: TFn;
  end;
var
  H: TH;
  Hs: array of TH;
function Inc10(X: Integer): Integer;
begin
  Result := X + 10;
end;
begin
  H.Fn := @Inc10;
  WriteLn(IntToStr(H.Fn(3)));
  SetLength(Hs, 1);
  Hs[0].Fn := @Inc10;
  WriteLn(IntToStr(Hs[0].Fn(Hs[0].Fn(1))));
end.
