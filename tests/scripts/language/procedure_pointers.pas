// Procedure variables: assigned with @, called with an argument list, passed
// as arguments, compared, stored in arrays and records.
type
  TIntFunc = function(X: Integer): Integer;
  TSay = procedure(const S: String);
  TNoArgs = procedure;
  THandler = record
    Name: String;
    Fn: TIntFunc;
  end;
var
  F, G: TIntFunc;
  Say: TSay;
  Hello: TNoArgs;
  Table: array of TIntFunc;
  H: THandler;
  I: Integer;

function Twice(X: Integer): Integer;
begin
  Result := X * 2;
end;

function Square(X: Integer): Integer;
begin
  Result := X * X;
end;

procedure Shout(const S: String);
begin
  WriteLn(UpperCase(S) + '!');
end;

procedure SayHello;
begin
  WriteLn('hello');
end;

function Apply(Fn: TIntFunc; V: Integer): Integer;
begin
  Result := Fn(V);
end;

function BoolText(B: Boolean): String;
begin
  if B then Result := 'True' else Result := 'False';
end;

begin
  F := @Twice;
  WriteLn(IntToStr(F(5)));
  F := @Square;
  WriteLn(IntToStr(F(5)) + ' ' + IntToStr(F(F(2))));
  Say := @Shout;
  Say('hi');
  Hello := @SayHello;
  Hello();
  WriteLn(IntToStr(Apply(@Twice, 4)) + ' ' + IntToStr(Apply(F, 4)));
  G := @Square;
  WriteLn(BoolText(F = G));
  G := @Twice;
  WriteLn(BoolText(F = G) + ' ' + BoolText(F <> G));
  SetLength(Table, 2);
  Table[0] := @Twice;
  Table[1] := @Square;
  for I := 0 to 1 do
    WriteLn(IntToStr(Table[I](3)));
  H.Name := 'sq';
  H.Fn := @Square;
  G := H.Fn;
  WriteLn(H.Name + ' ' + IntToStr(G(9)));
end.
