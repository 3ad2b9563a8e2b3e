// A var open-array parameter among other parameters: every parameter keeps
// its value, and the callee's changes to the elements reach the caller.
var
  A: array of Integer;
  Names: array of String;
  Count, I: Integer;
  Line, Tail: String;

procedure Show(var Items: array of Integer; Level: Integer);
begin
  WriteLn('level ' + IntToStr(Level) + ', ' + IntToStr(Length(Items)) + ' items');
end;

procedure QSort(var Items: array of Integer; L, R: Integer);
var
  I, J, Pivot, T: Integer;
begin
  I := L;
  J := R;
  Pivot := Items[(L + R) div 2];
  repeat
    while Items[I] < Pivot do I := I + 1;
    while Items[J] > Pivot do J := J - 1;
    if I <= J then
    begin
      T := Items[I];
      Items[I] := Items[J];
      Items[J] := T;
      I := I + 1;
      J := J - 1;
    end;
  until I > J;
  if L < J then QSort(Items, L, J);
  if I < R then QSort(Items, I, R);
end;

procedure Rename(Prefix: String; var Items: array of String; var Changed: Integer; Suffix: String);
var
  I: Integer;
begin
  for I := 0 to High(Items) do
    Items[I] := Prefix + Items[I] + Suffix;
  Changed := Length(Items);
end;

function Sum(var Items: array of Integer; Scale: Integer; var Last: String): Integer;
var
  I: Integer;
begin
  Result := 0;
  for I := 0 to High(Items) do
    Result := Result + Items[I] * Scale;
  Last := IntToStr(Items[High(Items)]);
end;

begin
  SetLength(A, 7);
  A[0] := 5; A[1] := 3; A[2] := 9; A[3] := 1; A[4] := 7; A[5] := 2; A[6] := 8;
  Show(A, 7);
  QSort(A, 0, High(A));
  Line := '';
  for I := 0 to High(A) do
    Line := Line + IntToStr(A[I]) + ' ';
  WriteLn(Line);

  SetLength(Names, 2);
  Names[0] := 'x';
  Names[1] := 'y';
  Count := 0;
  Rename('<', Names, Count, '>');
  WriteLn(Names[0] + Names[1] + ' ' + IntToStr(Count));

  WriteLn(IntToStr(Sum(A, 10, Tail)) + ' last ' + Tail);
end.
