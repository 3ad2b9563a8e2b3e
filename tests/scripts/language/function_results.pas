// Functions returning records, static arrays, sets and procedure values;
// a function with ten parameters of mixed kinds and modes.
type
  TVec = record
    X, Y: Integer;
  end;
  TTriple = array[0..2] of Integer;
  TDay = (Mon, Tue, Wed);
  TDays = set of TDay;
  TFn = function(N: Integer): Integer;
var
  Pts: array of TVec;
  T: TTriple;
  D: TDays;
  F: TFn;
  S: String;
  N: Integer;

function MakeVec(X, Y: Integer): TVec;
begin
  Result.X := X;
  Result.Y := Y;
end;

function Triple(A: Integer): TTriple;
begin
  Result[0] := A;
  Result[1] := A * 2;
  Result[2] := A * 3;
end;

function Weekdays(IncludeWed: Boolean): TDays;
begin
  Result := [Mon, Tue];
  if IncludeWed then
    Include(Result, Wed);
end;

function Neg(N: Integer): Integer;
begin
  Result := -N;
end;

function Pick: TFn;
begin
  Result := @Neg;
end;

function Many(A: Integer; const B: String; var C: Integer; D: Extended; E: Char; out F: String; G: Int64; H: Boolean; I: Byte; J: TVec): String;
begin
  C := C + A;
  F := B + E;
  if H then
    Result := IntToStr(A) + B + IntToStr(C) + FloatToStr(D) + E + F + IntToStr(G) + IntToStr(I) + IntToStr(J.X + J.Y)
  else
    Result := 'no';
end;

begin
  SetLength(Pts, 2);
  Pts[1] := MakeVec(3, 4);
  WriteLn(IntToStr(Pts[1].X) + IntToStr(Pts[1].Y));
  T := Triple(5);
  WriteLn(IntToStr(T[0]) + ' ' + IntToStr(T[1]) + ' ' + IntToStr(T[2]));
  D := Weekdays(True);
  if Wed in D then WriteLn('wed in');
  D := Weekdays(False);
  if not (Wed in D) then WriteLn('wed out');
  F := Pick;
  WriteLn(IntToStr(F(8)));
  N := 10;
  WriteLn(Many(1, 'b', N, 2.5, 'e', S, 9000000000, True, 255, MakeVec(1, 1)));
  WriteLn(IntToStr(N) + ' ' + S);
end.
