// A parameter hides a global of the same name; script variables may reuse
// the names of built-in routines and hide them.
var
  Pos: Integer;
  Count: Integer;

procedure Shadow(Count: Integer);
var
  Length: Integer;
begin
  Length := Count * 2;
  WriteLn(IntToStr(Length) + ' ' + IntToStr(Count));
end;

begin
  Pos := 7;
  Count := 1;
  Shadow(21);
  WriteLn(IntToStr(Pos) + ' ' + IntToStr(Count));
end.
