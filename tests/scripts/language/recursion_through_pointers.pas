// Recursion through procedure values, with @ of a forward-declared function
// taken before its body.
type
  TFn = function(N: Integer): Integer;
var
  F: TFn;

function Fact(N: Integer): Integer; forward;

function Apply(G: TFn; N: Integer): Integer;
begin
  Result := G(N);
end;

function Fact(N: Integer): Integer;
begin
  if N <= 1 then
    Result := 1
  else
    Result := N * Apply(@Fact, N - 1);
end;

begin
  F := @Fact;
  WriteLn(IntToStr(F(6)) + ' ' + IntToStr(Apply(F, 5)));
end.
