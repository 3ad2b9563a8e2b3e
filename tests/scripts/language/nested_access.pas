// Long chains of fields and indexes, for reading, writing and as var
// arguments; static arrays with start indexes nested in each other.
type
  TLeaf = record
    Name: String;
    Values: array[3..4] of Integer;
  end;
  TNode = record
    Leaves: array of TLeaf;
    Count: Integer;
  end;
  TTree = record
    Nodes: array[1..2] of TNode;
  end;
  TMatrix = array[2..3] of array[5..6] of Integer;
var
  T: TTree;
  M, M2: TMatrix;
  I, J: Integer;
  Line: String;

procedure Bump(var N: Integer);
begin
  N := N + 100;
end;

procedure Rename(var S: String);
begin
  S := S + '*';
end;

function Total(Mx: TMatrix): Integer;
var
  A, B: Integer;
begin
  Result := 0;
  for A := 2 to 3 do
    for B := 5 to 6 do
      Result := Result + Mx[A][B];
  Mx[2][5] := -1000;
end;

begin
  for I := 1 to 2 do
  begin
    SetLength(T.Nodes[I].Leaves, I + 1);
    T.Nodes[I].Count := I + 1;
    for J := 0 to I do
    begin
      T.Nodes[I].Leaves[J].Name := 'n' + IntToStr(I) + IntToStr(J);
      T.Nodes[I].Leaves[J].Values[3] := I * 10 + J;
      T.Nodes[I].Leaves[J].Values[4] := -(I * 10 + J);
    end;
  end;
  I := 2;
  J := 1;
  Bump(T.Nodes[I].Leaves[J].Values[4]);
  Rename(T.Nodes[I].Leaves[J].Name);
  Line := '';
  for I := 1 to 2 do
    for J := 0 to T.Nodes[I].Count - 1 do
      Line := Line + T.Nodes[I].Leaves[J].Name + '=' + IntToStr(T.Nodes[I].Leaves[J].Values[3]) + '/' + IntToStr(T.Nodes[I].Leaves[J].Values[4]) + ' ';
  WriteLn(Line);

  for I := 2 to 3 do
    for J := 5 to 6 do
      M[I][J] := I * J;
  M2 := M;
  M2[3][6] := 0;
  WriteLn(IntToStr(Total(M)) + ' ' + IntToStr(Total(M2)) + ' ' + IntToStr(M[2][5]) + ' ' + IntToStr(Low(M)) + ' ' + IntToStr(High(M[2])));
end.
