// A var open-array parameter works on a copy of the array reference: element
// changes reach the caller, a new length does not; a var parameter of a
// named dynamic array type is the caller's variable itself.
type
  TInts = array of Integer;
var
  A: TInts;
procedure Touch(var Items: array of Integer);
begin
  Items[0] := 99;
  SetLength(Items, 5);
end;
procedure TouchTyped(var Items: TInts);
begin
  Items[1] := 77;
  SetLength(Items, 4);
end;
begin
  SetLength(A, 2);
  Touch(A);
  WriteLn(IntToStr(A[0]) + ' ' + IntToStr(Length(A)));
  TouchTyped(A);
  WriteLn(IntToStr(A[1]) + ' ' + IntToStr(Length(A)));
end.
