// A small program: a recursive-descent calculator over a string, with
// errors raised and reported by the script itself. and/or evaluate both
// operands, so the character at P is read only through CharAt.
var
  Src: String;
  P: Integer;

function CharAt(I: Integer): Char;
begin
  if I <= Length(Src) then
    Result := Src[I]
  else
    Result := #0;
end;

function Peek: Char;
begin
  while CharAt(P) = ' ' do
    P := P + 1;
  Result := CharAt(P);
end;

function Expr: Integer; forward;

function Factor: Integer;
var
  C: Char;
begin
  C := Peek;
  if C = '(' then
  begin
    P := P + 1;
    Result := Expr;
    if Peek <> ')' then
      RaiseException(erCustomError, 'missing ) at ' + IntToStr(P));
    P := P + 1;
  end
  else if C = '-' then
  begin
    P := P + 1;
    Result := -Factor;
  end
  else if (C >= '0') and (C <= '9') then
  begin
    Result := 0;
    while (CharAt(P) >= '0') and (CharAt(P) <= '9') do
    begin
      Result := Result * 10 + Ord(Src[P]) - Ord('0');
      P := P + 1;
    end;
  end
  else
    RaiseException(erCustomError, 'unexpected ''' + C + ''' at ' + IntToStr(P));
end;

function Term: Integer;
var
  C: Char;
begin
  Result := Factor;
  C := Peek;
  while (C = '*') or (C = '/') or (C = '%') do
  begin
    P := P + 1;
    case C of
      '*': Result := Result * Factor;
      '/': Result := Result div Factor;
      '%': Result := Result mod Factor;
    end;
    C := Peek;
  end;
end;

function Expr: Integer;
var
  C: Char;
begin
  Result := Term;
  C := Peek;
  while (C = '+') or (C = '-') do
  begin
    P := P + 1;
    if C = '+' then
      Result := Result + Term
    else
      Result := Result - Term;
    C := Peek;
  end;
end;

procedure Evaluate(const Text: String);
begin
  Src := Text;
  P := 1;
  try
    WriteLn(Text + ' = ' + IntToStr(Expr));
  except
    WriteLn(Text + ' : ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
end;

begin
  Evaluate('1 + 2 * 3');
  Evaluate('(1 + 2) * 3');
  Evaluate('100 / 7 % 5');
  Evaluate('-(4 - 10) * -2');
  Evaluate('2 * (3 + (4 - 1)) - 7');
  Evaluate('8 / (2 - 2)');
  Evaluate('3 + x');
  Evaluate('(1 + 2');
end.
