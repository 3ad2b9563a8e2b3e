// A static array inside a record is copied with the record; records of
// plain values compare equal when all their fields are equal.
type
  TRec = record
    N: Integer;
    Arr: array[1..2] of Integer;
  end;
var
  R1, R2: TRec;
function BoolText(Value: Boolean): String;
begin
  if Value then Result := 'True' else Result := 'False';
end;
begin
  R1.N := 1;
  R1.Arr[1] := 10;
  R2 := R1;
  R2.Arr[1] := 20;
  WriteLn(IntToStr(R1.Arr[1]) + ' ' + IntToStr(R2.Arr[1]));
  WriteLn(BoolText(R1 = R2));
  R2.Arr[1] := 10;
  WriteLn(BoolText(R1 = R2) + ' ' + BoolText(R1 <> R2));
end.
