// The target of an assignment may appear on the right side in any place;
// the value assigned is the one computed from the old values.
type
  TPair = record
    A, B: Integer;
  end;
var
  X, Y, I, J: Integer;
  S: String;
  Arr: array of Integer;
  P: TPair;

function Diff(N: Integer): Integer;
begin
  Result := N;
  Result := 10 - Result;
  Result := Result * 2 - Result * Result;
end;

begin
  X := 3;
  Y := 10;
  X := Y - X;
  WriteLn(IntToStr(X));
  X := 2 * (X + 1) - X;
  WriteLn(IntToStr(X));
  X := Y div X - X;
  WriteLn(IntToStr(X));
  S := 'b';
  S := 'a' + S;
  S := S + S;
  S := '<' + S + '>';
  WriteLn(S);
  SetLength(Arr, 2);
  Arr[0] := 5;
  Arr[1] := 7;
  I := 0;
  J := 1;
  Arr[I] := Arr[J] - Arr[I];
  Arr[J] := Arr[J] * Arr[I] - Arr[J];
  WriteLn(IntToStr(Arr[0]) + ' ' + IntToStr(Arr[1]));
  P.A := 4;
  P.B := 9;
  P.A := P.B - P.A;
  P.B := P.B - P.A * 2;
  WriteLn(IntToStr(P.A) + ' ' + IntToStr(P.B));
  WriteLn(IntToStr(Diff(4)));
  X := 5;
  X := -X;
  WriteLn(IntToStr(X));
  X := not X;
  WriteLn(IntToStr(X));
end.
