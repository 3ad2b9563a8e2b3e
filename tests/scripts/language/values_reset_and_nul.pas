// Elements dropped by SetLength and grown again start empty; assigning a
// variable to itself keeps it; strings holding #0 keep their full length.
type
  TItem = record
    Name: String;
    Tags: array of String;
  end;
var
  A: array of TItem;
  B: array of Integer;
  S, T: String;
function BoolText(Value: Boolean): String;
begin
  if Value then Result := 'True' else Result := 'False';
end;
begin
  SetLength(A, 2);
  A[1].Name := 'x';
  SetLength(A[1].Tags, 2);
  A[1].Tags[1] := 'tag';
  SetLength(A, 1);
  SetLength(A, 2);
  WriteLn('[' + A[1].Name + '] ' + IntToStr(Length(A[1].Tags)));
  SetLength(B, 2);
  B[0] := 4;
  B := B;
  WriteLn(IntToStr(B[0]) + ' ' + IntToStr(Length(B)));
  S := 'keep';
  S := S;
  WriteLn(S);
  S := 'a' + #0 + 'b';
  T := 'a' + #0 + 'c';
  WriteLn(BoolText(S < T) + ' ' + BoolText(S = T) + ' ' + IntToStr(Pos(#0, S)) + ' ' + IntToStr(Pos('b', S)) + ' ' + BoolText('a' < S));
end.
