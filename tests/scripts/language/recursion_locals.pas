// Each call of a recursive procedure has its own locals; one variable passed
// for two var parameters is changed through both.
var
  Out1: String;
  X: Integer;

procedure Permute(const Prefix, Rest: String);
var
  I: Integer;
  Local: String;
begin
  if Rest = '' then
  begin
    Out1 := Out1 + Prefix + ' ';
    Exit;
  end;
  for I := 1 to Length(Rest) do
  begin
    Local := Rest;
    Delete(Local, I, 1);
    Permute(Prefix + Rest[I], Local);
  end;
end;

procedure Swap(var A, B: Integer);
var
  T: Integer;
begin
  T := A;
  A := B;
  B := T;
end;

procedure AddTwice(var A: Integer; var B: Integer);
begin
  A := A + 1;
  B := B + 10;
end;

begin
  Out1 := '';
  Permute('', 'abc');
  WriteLn(Out1);
  X := 5;
  Swap(X, X);
  AddTwice(X, X);
  WriteLn(IntToStr(X));
end.
