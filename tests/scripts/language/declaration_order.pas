// const, var, type and procedure sections may follow each other in any
// order; a procedure may have several var and label sections; a label may
// stand right before end.
program Order;
const
  A = 1;
var
  X: Integer;
procedure P;
begin
  X := X + A;
end;
type
  TLater = record
    V: Integer;
  end;
const
  B = A + 1;
var
  Y: TLater;
procedure Q;
var
  L1: Integer;
label
  Done;
var
  L2: Integer;
begin
  L1 := B;
  L2 := L1 * 10;
  Y.V := L2;
  goto Done;
  Y.V := -1;
Done:
end;
begin
  P;
  Q;
  WriteLn(IntToStr(X) + ' ' + IntToStr(Y.V));
end.
