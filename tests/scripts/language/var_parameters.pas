// var parameters refer to the caller's storage: array elements, record
// fields, string variables and array variables passed by reference.
type
  TPair = record
    A, B: Integer;
    Label1: String;
  end;
var
  Arr: array of Integer;
  Fixed: array[1..2] of String;
  P: TPair;
  S: String;
  I: Integer;

procedure Swap(var X, Y: Integer);
var
  T: Integer;
begin
  T := X;
  X := Y;
  Y := T;
end;

procedure Exclaim(var Text: String);
begin
  Text := Text + '!';
end;


procedure Count(var N: Integer; Times: Integer);
begin
  while Times > 0 do
  begin
    Inc(N);
    Times := Times - 1;
  end;
end;

begin
  SetLength(Arr, 3);
  Arr[0] := 1;
  Arr[2] := 3;
  Swap(Arr[0], Arr[2]);
  WriteLn(IntToStr(Arr[0]) + IntToStr(Arr[1]) + IntToStr(Arr[2]));
  I := 1;
  Swap(Arr[I], Arr[I + 1]);
  WriteLn(IntToStr(Arr[0]) + IntToStr(Arr[1]) + IntToStr(Arr[2]));
  P.A := 5;
  P.B := 6;
  Swap(P.A, P.B);
  WriteLn(IntToStr(P.A) + IntToStr(P.B));
  P.Label1 := 'field';
  Exclaim(P.Label1);
  Fixed[2] := 'elem';
  Exclaim(Fixed[2]);
  S := 'var';
  Exclaim(S);
  Exclaim(S);
  WriteLn(P.Label1 + ' ' + Fixed[2] + ' ' + S);
  Count(P.A, 3);
  Count(Arr[1], 2);
  WriteLn(IntToStr(P.A) + ' ' + IntToStr(Arr[1]));
end.
