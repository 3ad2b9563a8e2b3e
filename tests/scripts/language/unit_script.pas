// A script may be written as a unit; its main block is the initialisation
// part after implementation.
unit Tools;

interface

function Twice(N: Integer): Integer;

implementation

function Twice(N: Integer): Integer;
begin
  Result := N * 2;
end;

begin
  WriteLn(IntToStr(Twice(21)));
end.
