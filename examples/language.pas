// A short tour of the language. Run it with: pasrun --console language.pas
// (WriteLn writes to the debug log, which console mode also prints.)
program Tour;

const
  Greeting = 'Hello';

var
  I, Total: Integer;
  Words: array of String;
  Word: String;

function Square(N: Integer): Integer;
begin
  Result := N * N;
end;

procedure Describe(const Name: String; Value: Integer);
begin
  WriteLn(Name + ' = ' + IntToStr(Value));
end;

begin
  WriteLn(Greeting + ', ' + strUpperCase('pascal') + '!');

  Total := 0;
  for I := 1 to 10 do
    Total := Total + Square(I);
  Describe('sum of squares 1..10', Total);

  SetLength(Words, 3);
  Words[0] := 'alpha';
  Words[1] := 'beta';
  Words[2] := 'gamma';
  for I := 0 to High(Words) do
  begin
    Word := Words[I];
    case I of
      0: WriteLn('first: ' + Word);
      2: WriteLn('last: ' + Word);
    else
      WriteLn('middle: ' + Word);
    end;
  end;

  I := 0;
  while I < 3 do
    I := I + 1;
  repeat
    I := I - 1;
  until I = 0;

  try
    I := 10 div I;
  except
    WriteLn('caught: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;

  WriteLn('script file: ' + scr_Name);
end.
