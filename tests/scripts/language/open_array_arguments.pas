// Bracket lists of computed values (calls and expressions, nested lists)
// passed to open-array parameters of script functions.
type
  TStrs = array of String;
var
  A, B: Integer;
  S: String;
  L: TStrs;
function Sum(Items: array of Integer): Integer;
var
  I: Integer;
begin
  Result := 0;
  for I := 0 to High(Items) do
    Result := Result + Items[I];
end;
function Join(Items: array of String; const Sep: String): String;
var
  I: Integer;
begin
  Result := '';
  for I := 0 to High(Items) do
  begin
    if I > 0 then Result := Result + Sep;
    Result := Result + Items[I];
  end;
end;
begin
  A := 3;
  B := 4;
  WriteLn(IntToStr(Sum([A, B, A * B, Sum([1, 2])])));
  S := 'mid';
  WriteLn(Join(['a', S, IntToStr(A), S + S], '-'));
  L := ['x', 'y'];
  WriteLn(Join(L, '+') + ' ' + IntToStr(Sum([])));
end.
