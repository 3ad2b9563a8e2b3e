// An assignment whose expression fails at run time leaves its target unchanged.
var k, z: Integer;
  a: array of Integer;
function Boom(n: Integer): Integer;
begin
  Result := n div z;
end;
begin
  z := 0;
  k := 1;
  try k := 5 div z; except WriteLn('caught div'); end;
  WriteLn(IntToStr(k));
  try k := (7 mod z) + 1; except WriteLn('caught mod'); end;
  WriteLn(IntToStr(k));
  try k := 3 + Boom(2); except WriteLn('caught call'); end;
  WriteLn(IntToStr(k));
  SetLength(a, 2);
  z := 5;
  try k := 9 + a[z]; except WriteLn('caught index'); end;
  WriteLn(IntToStr(k));
  k := 10 div 3 + 2 * 4;
  WriteLn(IntToStr(k));
end.
