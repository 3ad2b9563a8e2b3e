// Calls and indexes nested inside index expressions and arguments, and
// indexing of a string a function returns.
var
  S: String;
  I: Integer;
  A: array of Integer;
function F(N: Integer): Integer;
begin
  Result := N;
end;
begin
  SetLength(A, 5);
  for I := 0 to 4 do A[F(I)] := F(I * I);
  WriteLn(IntToStr(A[F(A[2])]) + ' ' + IntToStr(A[A[1] + A[1]]));
  S := 'hello';
  WriteLn(S[F(1)] + S[Length(S)] + Copy(S, F(2), F(F(2))));
  I := 2;
  S[I + 1] := UpperCase(S[I + 1])[1];
  WriteLn(S);
  WriteLn(IntToStr(Length(IntToStr(12345))) + Copy(IntToStr(987), 2, 1));
end.
