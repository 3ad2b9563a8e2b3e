// Records, dynamic and static arrays, var parameters, strings and the
// built-in string and number functions.
type
  TPt = record X, Y: Integer; end;
  TLine = record A, B: TPt; Name: String; end;
  TInts = array of Integer;
var
  L: TLine; arr: TInts; m: array of TInts; i, j: Integer; s: String; w: WideString;
  lines: array[0..2] of TLine; ok: Boolean; ch: Char; e: Extended; i64: Int64;
function MakePt(x, y: Integer): TPt;
begin
  Result.X := x; Result.Y := y;
end;
function Sum(const a: TInts): Integer;
var k: Integer;
begin
  Result := 0;
  for k := 0 to Length(a) - 1 do Result := Result + a[k];
end;
procedure Swap(var a, b: Integer);
var t: Integer;
begin t := a; a := b; b := t; end;
begin
  L.A := MakePt(1, 2);
  L.B.X := 10;
  L.B.Y := L.A.Y * 5;
  WriteLn(IntToStr(L.A.X) + ',' + IntToStr(L.A.Y) + ',' + IntToStr(L.B.X) + ',' + IntToStr(L.B.Y));
  SetLength(arr, 3);
  arr[0] := 5; arr[1] := 6; arr[2] := 7;
  WriteLn(IntToStr(Sum(arr)));
  SetLength(m, 2);
  SetLength(m[1], 2);
  m[1][1] := 99;
  WriteLn(IntToStr(m[1][1]));
  i := 1; j := 2; Swap(i, j); WriteLn(IntToStr(i) + IntToStr(j));
  Swap(arr[0], arr[2]); WriteLn(IntToStr(arr[0]) + IntToStr(arr[2]));
  lines[1].A.X := 42; lines[2] := lines[1]; WriteLn(IntToStr(lines[2].A.X));
  s := 'abc'; w := s; w := w + 'def'; WriteLn(w); WriteLn(IntToStr(Length(w)));
  ch := s[3]; s := s + ch + #65; WriteLn(s);
  e := 10; e := e / 4; WriteLn(FloatToStr(e));
  i64 := 1; i64 := i64 shl 40; WriteLn(IntToStr(i64));
  ok := (i = 2) and not (j = 3); if ok then WriteLn('ok');
  for i := 10 downto 8 do s := s + IntToStr(i); WriteLn(s);
  i := 0; while i < 3 do begin i := i + 1; if i = 2 then WriteLn('two'); end;
  s := 'x'; for i := 1 to 3 do case i of 1: s := s + 'a'; 2: begin s := s + 'b'; end; else s := s + 'c'; end; WriteLn(s);
  WriteLn(UpperCase('mixed') + LowerCase('MiXed') + Trim('  t  ') + Copy('hello', 2, 3));
  WriteLn(IntToStr(Pos('l', 'hello')) + IntToStr(StrToInt('12') + 1) + IntToStr(Round(2.6)) + IntToStr(Trunc(-2.6)));
  i := High(arr); j := Low(arr); WriteLn(IntToStr(i) + IntToStr(j));
  try
    RaiseException(erCustomError, 'boom');
  except
    WriteLn('caught ' + ExceptionParam);
  end;
  try
    i := 0; j := 5 div i;
  except
    WriteLn('error ' + IntToStr(Ord(ExceptionType)));
  end;
end.
