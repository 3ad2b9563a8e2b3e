// A small program: Conway's game of life on a 5x5 board with a blinker and
// a counter of live cells, using static arrays with a start index of 1.
type
  TBoard = array[1..5] of array[1..5] of Boolean;
var
  Board: TBoard;
  Gen: Integer;

function Alive(const B: TBoard; R, C: Integer): Integer;
begin
  Result := 0;
  if (R >= 1) and (R <= 5) and (C >= 1) and (C <= 5) then
    if B[R][C] then
      Result := 1;
end;

function Neighbours(const B: TBoard; R, C: Integer): Integer;
var
  DR, DC: Integer;
begin
  Result := 0;
  for DR := -1 to 1 do
    for DC := -1 to 1 do
      if (DR <> 0) or (DC <> 0) then
        Result := Result + Alive(B, R + DR, C + DC);
end;

procedure Step(var B: TBoard);
var
  Next: TBoard;
  R, C, N: Integer;
begin
  for R := 1 to 5 do
    for C := 1 to 5 do
    begin
      N := Neighbours(B, R, C);
      Next[R][C] := (N = 3) or (B[R][C] and (N = 2));
    end;
  B := Next;
end;

procedure Show(const B: TBoard);
var
  R, C, Count: Integer;
  Line: String;
begin
  Count := 0;
  for R := 1 to 5 do
  begin
    Line := '';
    for C := 1 to 5 do
      if B[R][C] then
      begin
        Line := Line + '#';
        Inc(Count);
      end
      else
        Line := Line + '.';
    WriteLn(Line);
  end;
  WriteLn('live: ' + IntToStr(Count));
end;

begin
  Board[3][2] := True;
  Board[3][3] := True;
  Board[3][4] := True;
  for Gen := 0 to 2 do
  begin
    WriteLn('generation ' + IntToStr(Gen));
    Show(Board);
    Step(Board);
  end;
end.
