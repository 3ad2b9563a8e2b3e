// nil with procedure variables and strings; Assigned on a string.
type
  TF = function(X: Integer): Integer;
var
  F: TF;
  S: String;
function Id(X: Integer): Integer;
begin
  Result := X;
end;
function BoolText(Value: Boolean): String;
begin
  if Value then Result := 'True' else Result := 'False';
end;
begin
  WriteLn(BoolText(F = nil));
  F := @Id;
  WriteLn(BoolText(F = nil) + ' ' + BoolText(F <> nil));
  F := nil;
  WriteLn(BoolText(F = nil));
  WriteLn(BoolText(Assigned(S)));
  S := 'a';
  WriteLn(BoolText(Assigned(S)) + ' ' + BoolText(S <> nil));
end.
