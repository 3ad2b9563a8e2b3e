// Procedure variables with var and const parameters and string results.
type
  TStrFunc = function(const S: String; var N: Integer): String;
var
  F: TStrFunc;
  N: Integer;

function Tag(const S: String; var N: Integer): String;
begin
  N := N + 1;
  Result := S + IntToStr(N);
end;

begin
  F := @Tag;
  N := 0;
  WriteLn(F('x', N) + F('y', N) + ' ' + IntToStr(N));
end.
