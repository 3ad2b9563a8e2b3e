// with opens the fields of a record variable; the innermost with wins, and
// names that are not fields still reach variables outside.
type
  TInner = record
    A, B: Integer;
  end;
  TOuter = record
    A: Integer;
    Inner: TInner;
    Title: String;
  end;
var
  O: TOuter;
  B: Integer;
begin
  B := 99;
  with O do
  begin
    A := 1;
    Title := 'outer';
    Inner.A := 2;
  end;
  with O, Inner do
  begin
    B := 3;
    A := A + 10;
  end;
  WriteLn(IntToStr(O.A) + ' ' + IntToStr(O.Inner.A) + ' ' + IntToStr(O.Inner.B) + ' ' + IntToStr(B) + ' ' + O.Title);
  with O.Inner do
    WriteLn(IntToStr(A + B));
end.
