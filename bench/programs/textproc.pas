// Text processing: a generated text of 100,000 words is split into words,
// the words are counted in a hash table, the distinct words and the lines
// are sorted (merge sort), a frequency report is formatted and the text is
// wrapped to a narrower width. The same algorithm as textproc.lua/.py.
const
  kWords = 100000;
  kTableSize = 4096;
  kWidth = 72;
  kNarrow = 40;
  kSyllables = 'ka-lo-mi-ren-to-sa-vi-nor-el-tha-qu-ix-po-dra-fen-ul-be-st-ar-on';

type
  TEntry = record
    Word: String;
    Count: Integer;
    FirstLine: Integer;
  end;

var
  Seed: Integer;
  Vocab: array of String;
  Lines, Keys: array of String;
  LineCount: Integer;
  Table: array of Integer;  // slot: entry index + 1, 0 when empty
  Entries: array of TEntry;
  EntryCount, Total: Integer;
  Order, LineOrder, Tmp: array of Integer;

function NextRandom(N: Integer): Integer;
begin
  Seed := (Seed * 75 + 74) mod 65537;
  Result := Seed mod N;
end;

procedure MakeVocabulary;
var Parts: array of String;
    I, J, K, N, P: Integer;
    S, W: String;
begin
  S := kSyllables;
  while Length(S) > 0 do
  begin
    P := Pos('-', S);
    if P = 0 then P := Length(S) + 1;
    N := Length(Parts);
    SetLength(Parts, N + 1);
    Parts[N] := Copy(S, 1, P - 1);
    Delete(S, 1, P);
  end;
  SetLength(Vocab, 300);
  for I := 0 to 299 do
  begin
    W := '';
    K := 1 + NextRandom(3);
    for J := 1 to K do W := W + Parts[NextRandom(Length(Parts))];
    Vocab[I] := W;
  end;
end;

procedure AddLine(const S: String);
begin
  if LineCount = Length(Lines) then SetLength(Lines, LineCount * 2 + 16);
  Lines[LineCount] := S;
  LineCount := LineCount + 1;
end;

procedure MakeText;
var Line, W: String;
    I, SentenceLeft: Integer;
begin
  Line := '';
  SentenceLeft := 0;
  for I := 1 to kWords do
  begin
    W := Vocab[NextRandom(NextRandom(300) + 1)];
    if SentenceLeft = 0 then
    begin
      W := UpperCase(Copy(W, 1, 1)) + Copy(W, 2, Length(W));
      SentenceLeft := 4 + NextRandom(12);
    end;
    SentenceLeft := SentenceLeft - 1;
    if SentenceLeft = 0 then
      W := W + '.'
    else if NextRandom(9) = 0 then
      W := W + ',';
    if Length(Line) + 1 + Length(W) > kWidth then
    begin
      AddLine(Line);
      Line := W;
    end
    else if Line = '' then
      Line := W
    else
      Line := Line + ' ' + W;
  end;
  if Line <> '' then AddLine(Line);
end;

function HashOf(const S: String): Integer;
var I: Integer;
begin
  Result := 0;
  for I := 1 to Length(S) do Result := (Result * 31 + Ord(S[I])) mod 1000003;
end;

procedure CountWord(const W: String; LineNo: Integer);
var H, E: Integer;
begin
  Total := Total + 1;
  H := HashOf(W) mod kTableSize;
  while Table[H] <> 0 do
  begin
    E := Table[H] - 1;
    if Entries[E].Word = W then
    begin
      Entries[E].Count := Entries[E].Count + 1;
      Exit;
    end;
    H := (H + 1) mod kTableSize;
  end;
  if EntryCount = Length(Entries) then SetLength(Entries, EntryCount * 2 + 16);
  Entries[EntryCount].Word := W;
  Entries[EntryCount].Count := 1;
  Entries[EntryCount].FirstLine := LineNo;
  EntryCount := EntryCount + 1;
  Table[H] := EntryCount;
end;

procedure CountWords;
var L, I, Start, N: Integer;
    S: String;
    C: Char;
begin
  SetLength(Table, 0);  // empty slots again when the program runs twice in one executor
  SetLength(Table, kTableSize);
  for L := 0 to LineCount - 1 do
  begin
    S := LowerCase(Lines[L]);
    N := Length(S);
    I := 1;
    while I <= N do
    begin
      while I <= N do
      begin
        C := S[I];
        if (C >= 'a') and (C <= 'z') then Break;
        I := I + 1;
      end;
      Start := I;
      while I <= N do
      begin
        C := S[I];
        if not ((C >= 'a') and (C <= 'z')) then Break;
        I := I + 1;
      end;
      if I > Start then CountWord(Copy(S, Start, I - Start), L + 1);
    end;
  end;
end;

// Sorting: Mode 0 orders entries by count (descending), then by word; mode
// 1 orders lines by their lower-case form.
function Before(Mode, A, B: Integer): Boolean;
begin
  if Mode = 1 then
    Result := Keys[A] < Keys[B]
  else if Entries[A].Count <> Entries[B].Count then
    Result := Entries[A].Count > Entries[B].Count
  else
    Result := Entries[A].Word < Entries[B].Word;
end;

procedure MergeSort(var Items: array of Integer; N, Mode: Integer);
var Width, Lo, Mid, Hi, I, J, K, X: Integer;
    TakeJ: Boolean;
begin
  SetLength(Tmp, N);
  Width := 1;
  while Width < N do
  begin
    Lo := 0;
    while Lo < N do
    begin
      Mid := Lo + Width;
      if Mid > N then Mid := N;
      Hi := Lo + 2 * Width;
      if Hi > N then Hi := N;
      I := Lo;
      J := Mid;
      K := Lo;
      while (I < Mid) or (J < Hi) do
      begin
        if J >= Hi then
          TakeJ := False
        else if I >= Mid then
          TakeJ := True
        else
          TakeJ := Before(Mode, Items[J], Items[I]);
        if TakeJ then
        begin
          Tmp[K] := Items[J];
          J := J + 1;
        end
        else
        begin
          Tmp[K] := Items[I];
          I := I + 1;
        end;
        K := K + 1;
      end;
      Lo := Hi;
    end;
    for X := 0 to N - 1 do Items[X] := Tmp[X];
    Width := Width * 2;
  end;
end;

function PadLeft(const S: String; N: Integer): String;
begin
  Result := S;
  while Length(Result) < N do Result := ' ' + Result;
end;

function PadRight(const S: String; N: Integer): String;
begin
  Result := S;
  while Length(Result) < N do Result := Result + ' ';
end;

function Report: Integer;
var R, E, Rows: Integer;
    Title, Line: String;
begin
  Result := 0;
  Title := 'Most frequent words';
  Line := PadLeft(Title, (kWidth + Length(Title)) div 2);
  Result := (Result * 7 + HashOf(Line)) mod 1000003;
  Rows := EntryCount;
  if Rows > 25 then Rows := 25;
  for R := 0 to Rows - 1 do
  begin
    E := Order[R];
    Line := PadLeft(IntToStr(R + 1), 3) + '. ' + PadRight(Entries[E].Word, 14) + PadLeft(IntToStr(Entries[E].Count), 6) +
      PadLeft(IntToStr(Entries[E].Count * 1000 div Total), 5) + ' per mille, first on line ' +
      IntToStr(Entries[E].FirstLine);
    Result := (Result * 7 + HashOf(Line)) mod 1000003;
  end;
end;

function Wrap: Integer;
var L, I, N, P, Count: Integer;
    Text, W, Output: String;
begin
  Result := 0;
  Count := 0;
  Output := '';
  for L := 0 to LineCount - 1 do
  begin
    Text := Lines[L];
    N := Length(Text);
    I := 1;
    while I <= N do
    begin
      P := I;
      while P <= N do
      begin
        if Text[P] = ' ' then Break;
        P := P + 1;
      end;
      W := Copy(Text, I, P - I);
      I := P + 1;
      if Output = '' then
        Output := W
      else if Length(Output) + 1 + Length(W) > kNarrow then
      begin
        Result := (Result * 7 + HashOf(Output)) mod 1000003;
        Count := Count + 1;
        Output := W;
      end
      else
        Output := Output + ' ' + W;
    end;
  end;
  if Output <> '' then
  begin
    Result := (Result * 7 + HashOf(Output)) mod 1000003;
    Count := Count + 1;
  end;
  Result := Result + Count;
end;

var I, Check: Integer;
begin
  Seed := 1;
  LineCount := 0;
  EntryCount := 0;
  Total := 0;
  MakeVocabulary;
  MakeText;
  CountWords;
  SetLength(Order, EntryCount);
  for I := 0 to EntryCount - 1 do Order[I] := I;
  MergeSort(Order, EntryCount, 0);
  SetLength(Keys, LineCount);
  SetLength(LineOrder, LineCount);
  for I := 0 to LineCount - 1 do
  begin
    Keys[I] := LowerCase(Lines[I]);
    LineOrder[I] := I;
  end;
  MergeSort(LineOrder, LineCount, 1);
  Check := Report;
  Check := (Check + Wrap) mod 1000003;
  Check := (Check * 7 + HashOf(Keys[LineOrder[0]]) + HashOf(Keys[LineOrder[LineCount - 1]])) mod 1000003;
  if (LineCount <> 7872) or (EntryCount <> 203) or (Total <> 100000) or (Check <> 209719) then
    RaiseException(erCustomError, 'wrong result: ' + IntToStr(LineCount) + ' ' + IntToStr(EntryCount) + ' ' +
      IntToStr(Total) + ' ' + IntToStr(Check));
end.
