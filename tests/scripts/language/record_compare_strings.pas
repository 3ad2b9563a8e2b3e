// Records compare by their bytes, so string fields compare by reference:
// equal texts built separately differ, a copied record is equal.
type
  TRec = record
    Name: String;
    N: Integer;
  end;
var
  R1, R2: TRec;
function BoolText(Value: Boolean): String;
begin
  if Value then Result := 'True' else Result := 'False';
end;
begin
  R1.Name := 'ab' + IntToStr(1);
  R2.Name := 'ab' + IntToStr(1);
  WriteLn(BoolText(R1.Name = R2.Name) + ' ' + BoolText(R1 = R2));
  R2 := R1;
  WriteLn(BoolText(R1 = R2));
end.
