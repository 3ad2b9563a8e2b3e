// Static arrays keep their declared start index for indexing, Low and High;
// assignment copies the elements.
type
  TRow = array[1..3] of Integer;
var
  A: array[1..5] of Integer;
  N: array[-2..2] of String;
  R1, R2: TRow;
  Grid: array[0..1] of TRow;
  I, J, Sum: Integer;
  Line: String;
begin
  for I := Low(A) to High(A) do
    A[I] := I * 10;
  WriteLn(IntToStr(Low(A)) + ' ' + IntToStr(High(A)) + ' ' + IntToStr(Length(A)) + ' ' + IntToStr(A[1]) + ' ' + IntToStr(A[5]));
  for I := -2 to 2 do
    N[I] := 'n' + IntToStr(I);
  WriteLn(N[-2] + ' ' + N[0] + ' ' + N[2] + ' ' + IntToStr(Low(N)) + ' ' + IntToStr(High(N)));
  I := -1;
  WriteLn(N[I]);

  R1[1] := 1;
  R1[2] := 2;
  R1[3] := 3;
  R2 := R1;
  R2[2] := 20;
  WriteLn(IntToStr(R1[2]) + ' ' + IntToStr(R2[2]));

  for I := 0 to 1 do
    for J := 1 to 3 do
      Grid[I][J] := I * 10 + J;
  Grid[1] := R2;
  Line := '';
  Sum := 0;
  for I := 0 to 1 do
    for J := 1 to 3 do
    begin
      Line := Line + IntToStr(Grid[I][J]) + ' ';
      Sum := Sum + Grid[I][J];
    end;
  WriteLn(Line + '= ' + IntToStr(Sum));
  WriteLn(IntToStr(GetArrayLength(R1)));
end.
