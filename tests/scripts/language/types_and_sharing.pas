// Type aliases; dynamic arrays of different declared types but one element
// type share on assignment (also inside copied records); open-array
// parameters of script functions; string truncation; Char against strings;
// Int64 literals beyond 32 bits in case labels.
type
  TNames = array of String;
  TMyInt = Integer;
  TRec = record
    Tags: array of String;
  end;
var
  A: TNames;
  B: array of String;
  N: TMyInt;
  R1, R2: TRec;
  S: String;
  C: Char;
  L: Int64;
  D: array of Integer;

function Count(Items: array of Integer): Integer;
begin
  Result := Length(Items);
end;

function Join(const Items: TNames): String;
var
  I: Integer;
begin
  Result := '';
  for I := 0 to High(Items) do
    Result := Result + Items[I];
end;

function BoolText(Value: Boolean): String;
begin
  if Value then Result := 'True' else Result := 'False';
end;

begin
  SetLength(D, 4);
  SetLength(B, 2);
  B[0] := 'x';
  B[1] := 'y';
  A := B;
  A[0] := 'z';
  WriteLn(Join(A) + ' ' + B[0] + ' ' + Join(B));
  N := 5;
  N := N * 2;
  WriteLn(IntToStr(N));
  SetLength(R1.Tags, 1);
  R1.Tags[0] := 'one';
  R2 := R1;
  R2.Tags[0] := 'two';
  WriteLn(R1.Tags[0]);
  S := 'abcdef';
  SetLength(S, 3);
  WriteLn(S + ' ' + IntToStr(Length(S)));
  C := 'a';
  WriteLn(BoolText(C = 'ab') + ' ' + BoolText('a' = C) + ' ' + BoolText(C < 'ab'));
  L := $100000000;
  WriteLn(IntToStr(L));
  case L of
    4294967296: WriteLn('big case');
  else
    WriteLn('no');
  end;
  WriteLn(BoolText(L > 0) + ' ' + BoolText(L > 4294967295));
  WriteLn(IntToStr(Count([1, 2, 3])) + ' ' + IntToStr(Count(D)));
end.
