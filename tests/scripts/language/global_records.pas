// Global records and static arrays of records: copies stay apart, var
// parameters change the element passed, fields indexed by a global.
type
  TRec = record
    A: Integer;
    S: String;
    Arr: array[0..2] of Integer;
  end;
var
  R, R2: TRec;
  Fixed: array[0..3] of TRec;
  I: Integer;
procedure Bump(var X: TRec);
begin
  X.A := X.A + 1;
  X.S := X.S + '+';
  X.Arr[2] := X.Arr[2] + 5;
end;
begin
  R2.A := 10;
  R2.S := 'r2';
  R := R2;
  Bump(R);
  I := 2;
  Fixed[I] := R;
  Bump(Fixed[I]);
  R.Arr[I] := R.Arr[I] * 3;
  WriteLn(IntToStr(R.A) + R.S + IntToStr(R.Arr[I]) + ' ' + IntToStr(R2.A) + R2.S + ' ' + IntToStr(Fixed[I].A) + Fixed[I].S + IntToStr(Fixed[I].Arr[I]));
end.
