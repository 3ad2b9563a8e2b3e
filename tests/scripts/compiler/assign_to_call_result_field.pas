// A field of a record returned by a call can be read, but not assigned to.
type
  TPair = record
    A, B: Integer;
  end;

function MakePair: TPair;
begin
  Result.A := 1;
  Result.B := 2;
end;

begin
  WriteLn(IntToStr(MakePair.B));
  MakePair.A := 5;
end.
