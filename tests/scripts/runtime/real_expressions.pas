// Double and Extended statements of several operators on globals, locals,
// var parameters and constants with Integers mixed in: each result rounded
// to Double where the statement's own types round it and nowhere else,
// infinities and NaN, divisions by zero in the middle of a statement caught
// with the values they left, fields of records in arrays (an index out of
// range and a division by zero among them), and at the end a division by
// zero that is not caught.
type
  TBody = record
    Mass: Extended;
    Pos, Vel: Double;
    Count: Integer;
  end;
var Bodies: array of TBody;
    Fixed: array[0..2] of TBody;
    GD, GOne: Double;
    GE, GThird: Extended;
    GI: Integer;

// The difference to a reference in units of 1e-18, so that the rounding of
// a Double (about 1e-16 here) and of an Extended (about 1e-19) look apart.
function Off(V, Ref: Extended): String;
begin
  Result := FloatToStr(Round((V - Ref) * 1.0e18));
end;

procedure Globals;
begin
  GOne := 1.0;
  GThird := 1.0;
  GThird := GThird / 3;
  GD := GOne + GThird;
  WriteLn('D := D + E ' + Off(GD, 4.0 / 3));
  GE := GOne + GThird;
  WriteLn('E := D + E ' + Off(GE, 4.0 / 3));
  GE := GThird + GOne;
  WriteLn('E := E + D ' + Off(GE, 4.0 / 3));
  GE := GThird * 3 + GOne * 1.0e-17;
  WriteLn('E := E * I + D * c ' + Off(GE, 1));
  GD := GThird * 3 + GOne * 1.0e-17;
  WriteLn('D := E * I + D * c ' + Off(GD, 1));
  GI := 2147483647;
  GD := GI * 0.5 + GI / 4 - GI;
  WriteLn('Integer mixed ' + FloatToStr(GD));
  GE := (GI + 0.5) * (GI + 0.5) - GI * GOne * GI;
  WriteLn('Integer squared ' + FloatToStr(GE));
end;

procedure Locals(var VD: Double; var VE: Extended; K: Integer);
var D, One: Double;
    E, Third: Extended;
begin
  One := 1.0;
  Third := One / 3;
  D := One + Third;
  WriteLn('local D := D + E ' + Off(D, 4.0 / 3));
  E := One + Third;
  WriteLn('local E := D + E ' + Off(E, 4.0 / 3));
  E := Third + One * K;
  WriteLn('local E := E + D * I ' + Off(E, 10.0 / 3));
  VD := Third * K + One;
  WriteLn('var D := E * I + D ' + Off(VD, 2));
  VE := VD + Third - One / K;
  WriteLn('var E := D + E - D / I ' + Off(VE, VD));
  VE := VE * K + E / K;
  WriteLn('var E := E * I + E / I ' + Off(VE, 3 * VD + 10.0 / 9));
end;

procedure Infinities;
var Big, Inf, NaN, D: Double;
begin
  Big := 1.0e308;
  Inf := Big * 10.0 + 1.0;
  NaN := Inf - Inf * 1.0;
  D := 1.0 / Inf + Big * 0.0;
  WriteLn('infinities ' + FloatToStr(Inf) + ' ' + FloatToStr(-Inf * 2.0) + ' ' + FloatToStr(NaN) + ' ' + FloatToStr(D));
  if NaN * 2.0 + 1.0 = NaN then WriteLn('NaN equals itself') else WriteLn('NaN differs');
end;

// Conditions on Double and Extended expressions, Integers on either side,
// NaN and infinities among the values.
procedure Conditions(K: Integer; D: Double; E: Extended);
var Line: String;
begin
  Line := '';
  if D * 2.0 + 1.0 < E then Line := Line + 'D*2+1<E ';
  if E - D >= K then Line := Line + 'E-D>=K ';
  if K < D + 1.0 then Line := Line + 'K<D+1 ';
  if GI > E * 0.5 then Line := Line + 'GI>E/2 ';
  if D / 3.0 <> D / 3.0 then Line := Line + 'D/3<>D/3 ';
  if E * 1.0 = E then Line := Line + 'E=E ';
  if Bodies[K mod 3].Pos * 2.0 <= D then Line := Line + 'Pos*2<=D ';
  WriteLn('conditions ' + IntToStr(K) + ': ' + Line);
end;

procedure Faults;
var I, Z: Integer;
    X, Y, DZ: Double;
    E: Extended;
begin
  X := 1.0;
  Y := 0.0;
  DZ := 0.0;
  for I := 0 to 5 do
  begin
    Z := I mod 3;
    try
      X := X + 4.0 / (1.0 + Z * 0.5) * I;
      Y := Y + (X * 2.0 - 1.0) / Z;
      E := (Y + X) / (DZ * I);
    except
      WriteLn(IntToStr(I) + ': ' + ExceptionToString(ExceptionType, ExceptionParam) + ' X=' + FloatToStr(X) +
        ' Y=' + FloatToStr(Y));
    end;
  end;
  try
    X := DZ / DZ + 1.0;
  except
    WriteLn('0/0: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  WriteLn('X=' + FloatToStr(X) + ' Y=' + FloatToStr(Y));
end;

procedure Records;
var I: Integer;
begin
  SetLength(Bodies, 3);
  for I := 0 to 3 do
    try
      Bodies[I].Count := I + 1;
      Bodies[I].Mass := I + 1.5;
      Bodies[I].Pos := Bodies[I].Mass / 3 + Bodies[I].Count * 0.25;
      Bodies[I].Vel := Bodies[I].Pos - Bodies[I].Vel * 2.0 + 1.0 / (Bodies[I].Mass - 2.5);
    except
      WriteLn('body ' + IntToStr(I) + ': ' + ExceptionToString(ExceptionType, ExceptionParam));
    end;
  for I := 0 to 2 do
    WriteLn('body ' + FloatToStr(Bodies[I].Mass) + ' ' + FloatToStr(Bodies[I].Pos) + ' ' + FloatToStr(Bodies[I].Vel));
  for GI := 0 to 3 do
    try
      Fixed[GI].Mass := Bodies[GI mod 3].Mass * GI;
      Fixed[GI].Pos := Fixed[GI].Mass / 3 - Bodies[GI mod 3].Pos;
      Fixed[GI].Vel := Fixed[GI].Vel + Fixed[GI].Pos / Fixed[GI].Mass;
    except
      WriteLn('fixed ' + IntToStr(GI) + ': ' + ExceptionToString(ExceptionType, ExceptionParam));
    end;
  for I := 0 to 2 do
    WriteLn('fixed ' + FloatToStr(Fixed[I].Mass) + ' ' + FloatToStr(Fixed[I].Pos) + ' ' + FloatToStr(Fixed[I].Vel));
end;

procedure Uncaught;
var D, Z: Double;
begin
  D := 3.0;
  Z := D - 3.0;
  D := D * 2.0 + 1.0 / Z;
  WriteLn('not reached ' + FloatToStr(D));
end;

var PD: Double;
    PE: Extended;
begin
  Globals;
  Locals(PD, PE, 3);
  WriteLn('after Locals ' + FloatToStr(PD) + ' ' + FloatToStr(PE));
  Infinities;
  Faults;
  Records;
  GI := 3;
  PD := 1.0e308;
  PE := PD * 10.0 * 0.0;
  Conditions(1, 2.0, 7.5);
  Conditions(2, -1.0, -1.5);
  Conditions(4, 1.0e308 * 10.0, 1.0e308 * 10.0);
  Conditions(5, 1.0e308 * 10.0 - 1.0e308 * 10.0, 2.0);
  Conditions(6, 2.0, PE);
  Uncaught;
end.
