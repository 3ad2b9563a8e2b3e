// A small program: quicksort and binary search on a dynamic array, a
// bubble sort of records by two keys, and a sieve of primes.
type
  TInts = array of Integer;
  TPerson = record
    Name: String;
    Age: Integer;
  end;
var
  Data: TInts;
  People: array of TPerson;
  Sieve: array of Boolean;
  I, J, Seed: Integer;
  Line: String;
  Tmp: TPerson;
  Swapped: Boolean;

function NextRandom: Integer;
begin
  Seed := (Seed * 1103515245 + 12345) and $7FFFFFFF;
  Result := Seed mod 1000;
end;

procedure QuickSort(var A: TInts; Lo, Hi: Integer);
var
  L, H, Pivot, T: Integer;
begin
  L := Lo;
  H := Hi;
  Pivot := A[(Lo + Hi) div 2];
  repeat
    while A[L] < Pivot do Inc(L);
    while A[H] > Pivot do Dec(H);
    if L <= H then
    begin
      T := A[L];
      A[L] := A[H];
      A[H] := T;
      Inc(L);
      Dec(H);
    end;
  until L > H;
  if Lo < H then QuickSort(A, Lo, H);
  if L < Hi then QuickSort(A, L, Hi);
end;

function Find(const A: TInts; Value: Integer): Integer;
var
  Lo, Hi, Mid: Integer;
begin
  Result := -1;
  Lo := 0;
  Hi := High(A);
  while Lo <= Hi do
  begin
    Mid := (Lo + Hi) div 2;
    if A[Mid] = Value then
    begin
      Result := Mid;
      Exit;
    end;
    if A[Mid] < Value then Lo := Mid + 1 else Hi := Mid - 1;
  end;
end;

procedure AddPerson(const Name: String; Age: Integer);
begin
  SetLength(People, Length(People) + 1);
  People[High(People)].Name := Name;
  People[High(People)].Age := Age;
end;

function Before(const A, B: TPerson): Boolean;
begin
  if A.Age <> B.Age then
    Result := A.Age < B.Age
  else
    Result := A.Name < B.Name;
end;

begin
  Seed := 42;
  SetLength(Data, 200);
  for I := 0 to High(Data) do
    Data[I] := NextRandom;
  QuickSort(Data, 0, High(Data));
  Swapped := False;
  for I := 1 to High(Data) do
    if Data[I - 1] > Data[I] then
      Swapped := True;
  if not Swapped then
    WriteLn('sorted 200 numbers');
  I := Data[137];
  J := Find(Data, I);
  if Data[J] = I then
    WriteLn('found what was there');
  WriteLn(IntToStr(Find(Data, 1000)) + ' ' + IntToStr(Find(Data, -1)));

  AddPerson('Carol', 35);
  AddPerson('alice', 30);
  AddPerson('Bob', 30);
  AddPerson('Dave', 25);
  repeat
    Swapped := False;
    for I := 1 to High(People) do
      if Before(People[I], People[I - 1]) then
      begin
        Tmp := People[I];
        People[I] := People[I - 1];
        People[I - 1] := Tmp;
        Swapped := True;
      end;
  until not Swapped;
  Line := '';
  for I := 0 to High(People) do
    Line := Line + People[I].Name + '(' + IntToStr(People[I].Age) + ') ';
  WriteLn(Line);

  SetLength(Sieve, 101);
  for I := 2 to 100 do
    Sieve[I] := True;
  for I := 2 to 10 do
    if Sieve[I] then
    begin
      J := I * I;
      while J <= 100 do
      begin
        Sieve[J] := False;
        J := J + I;
      end;
    end;
  Line := '';
  J := 0;
  for I := 2 to 100 do
    if Sieve[I] then
    begin
      Inc(J);
      if I > 80 then
        Line := Line + IntToStr(I) + ' ';
    end;
  WriteLn(IntToStr(J) + ' primes, the last ones ' + Line);
end.
