// A field of a record that a function returns can be read directly.
type
  TVec = record
    X, Y: Integer;
  end;

function MakeVec(X, Y: Integer): TVec;
begin
  Result.X := X;
  Result.Y := Y;
end;

begin
  WriteLn(IntToStr(MakeVec(1, 2).Y));
  WriteLn(IntToStr(MakeVec(3, 4).X + MakeVec(5, 6).Y));
end.
