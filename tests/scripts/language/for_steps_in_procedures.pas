// for loops on local, parameter and global variables of several widths,
// including the last values of Integer, a bound and variable changed in the
// body, and updates of a variable from itself (x := x + y, x := -x) on
// locals, var parameters, globals and strings.
var
  G, GN, GSum: Integer;
  GS: String;

procedure Report(const What: String; Count, After: Integer);
begin
  WriteLn(What + ': ' + IntToStr(Count) + ' passes, after ' + IntToStr(After));
end;

procedure Locals;
var I, N, Count, Sum: Integer;
    B: Byte;
    C: Cardinal;
begin
  Count := 0; Sum := 0;
  for I := 1 to 10 do begin Count := Count + 1; Sum := Sum + I; end;
  Report('1 to 10 sum ' + IntToStr(Sum), Count, I);
  Count := 0;
  for I := 10 downto 1 do Count := Count + 1;
  Report('10 downto 1', Count, I);
  Count := 0;
  for I := 5 to 4 do Count := Count + 1;
  Report('5 to 4', Count, I);
  Count := 0;
  for I := 2147483645 to 2147483647 do Count := Count + 1;
  Report('2147483645 to 2147483647', Count, I);
  Count := 0;
  N := -2147483647 - 1;
  for I := N + 2 downto N do Count := Count + 1;
  Report('MinInt + 2 downto MinInt', Count, I);
  Count := 0; N := 6;
  for I := 1 to N do begin N := N - 1; Count := Count + 1; end;
  Report('shrinking bound, n=' + IntToStr(N), Count, I);
  Count := 0;
  for I := 1 to 10 do begin I := I + 2; Count := Count + 1; end;
  Report('variable stepped in the body', Count, I);
  Count := 0;
  for B := 250 to 255 do Count := Count + 1;
  Report('Byte 250 to 255', Count, B);
  Count := 0;
  for C := 3 downto 0 do Count := Count + 1;
  Report('Cardinal 3 downto 0', Count, C);
  Count := 0;
  for I := 1 to 3 do
    for N := I downto 1 do Count := Count + 1;
  Report('nested', Count, I);
end;

procedure ParameterBound(Top: Integer; var Steps: Integer);
var I: Integer;
begin
  for I := Top downto 1 do
  begin
    Steps := Steps + I;
    Steps := -Steps;
  end;
end;

function Twice(var X: Integer): Integer;
begin
  X := X + X;
  Result := X;
end;

var I, Count, S: Integer;
begin
  Locals;
  S := 0;
  ParameterBound(4, S);
  WriteLn('var parameter updated from itself: ' + IntToStr(S));
  G := 3;
  WriteLn('x := x + x through a var parameter: ' + IntToStr(Twice(G)) + ' ' + IntToStr(G));
  GSum := 0; GN := 3;
  for G := GN downto -GN do GSum := GSum + G * G;
  Report('global 3 downto -3, sum ' + IntToStr(GSum), 7, G);
  Count := 0;
  for I := 2147483646 to 2147483647 do Count := Count + 1;
  Report('global 2147483646 to MaxInt', Count, I);
  GS := 'a';
  for I := 1 to 3 do GS := GS + IntToStr(I);
  GS := GS + GS;
  WriteLn('string updated from itself: ' + GS);
  GN := 7; GN := -GN; GN := GN - 1;
  WriteLn('negated and decreased: ' + IntToStr(GN));
end.
