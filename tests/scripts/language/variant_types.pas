// VarType of variants made from script values; a variant holding an array
// of variants is indexed for reading and writing.
var
  V: Variant;
  A: array of Variant;
  I: Integer;
  S: String;
begin
  V := 5;
  WriteLn(IntToStr(VarType(V)));
  V := 'text';
  WriteLn(IntToStr(VarType(V)));
  V := 2.5;
  WriteLn(IntToStr(VarType(V)));
  V := True;
  WriteLn(IntToStr(VarType(V)));
  SetLength(A, 3);
  A[0] := 1;
  A[1] := 'two';
  A[2] := 3.5;
  V := A;
  S := V[1];
  WriteLn(S);
  V[0] := 10;
  I := V[0];
  WriteLn(IntToStr(I));
end.
