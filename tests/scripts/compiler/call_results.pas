// Fields and elements of values returned by calls.
type TPt = record X, Y: Integer; end; TArr = array of String;
function MakePt(x, y: Integer): TPt; begin Result.X := x; Result.Y := y; end;
function Words: TArr; begin SetLength(Result, 2); Result[0] := 'zero'; Result[1] := 'one'; end;
var i: Integer;
begin
  WriteLn(IntToStr(MakePt(3, 4).Y + MakePt(5, 6).X));
  WriteLn(Words[1] + Words()[0]);
  i := 1;
  WriteLn(Words[i]);
end.
