// Variants hold numbers and strings and convert on assignment; Unassigned
// and Null are recognised. A one-character string variant gives its code to
// a Byte.
var
  V, W: Variant;
  I: Integer;
  S: String;
  X: Extended;
  B: Byte;

function BoolText(B: Boolean): String;
begin
  if B then Result := 'True' else Result := 'False';
end;

begin
  WriteLn(BoolText(VarIsEmpty(V)));
  V := 5;
  V := V + 2;
  I := V;
  WriteLn(IntToStr(I));
  V := 'ab';
  S := V + 'c';
  WriteLn(S);
  V := 2.5;
  X := V * 2;
  WriteLn(FloatToStr(X));
  W := V;
  WriteLn(BoolText(W = V));
  V := Null;
  WriteLn(BoolText(VarIsNull(V)) + ' ' + BoolText(VarIsEmpty(Unassigned)));
  V := 'A';
  B := V;
  WriteLn(IntToStr(B));
  V := 'AB';
  try
    B := V;
  except
    WriteLn(ExceptionToString(ExceptionType, ExceptionParam));
  end;
end.
