// Forward declarations, recursion, procedure pointers, out parameters,
// open arrays, labels and gotos inside procedures and the main block.
type
  TIntFunc = function(x: Integer): Integer;
label Again, Done;
var n: Integer; f: TIntFunc; s: String;

function Twice(x: Integer): Integer; forward;

function Apply(fn: TIntFunc; v: Integer): Integer;
begin
  Result := fn(v);
end;

function Twice(x: Integer): Integer;
begin
  Result := x * 2;
end;

function Fib(k: Integer): Integer;
begin
  if k < 2 then Result := k else Result := Fib(k - 1) + Fib(k - 2);
end;

procedure Split(const text: String; out head: String; out rest: String);
begin
  head := Copy(text, 1, 1);
  rest := Copy(text, 2, Length(text) - 1);
end;

function Join(const parts: array of String; sep: String): String;
var i: Integer;
begin
  Result := '';
  for i := 0 to GetArrayLength(parts) - 1 do begin
    if i > 0 then Result := Result + sep;
    Result := Result + parts[i];
  end;
end;

function CountDown(k: Integer): String;
label Loop;
begin
  Result := '';
Loop:
  Result := Result + IntToStr(k);
  k := k - 1;
  if k > 0 then goto Loop;
end;

var head, rest: String;
begin
  n := 0;
Again:
  n := n + 1;
  if n < 5 then goto Again;
  goto Done;
  n := 100;
Done:
  WriteLn('n ' + IntToStr(n));
  f := @Twice;
  WriteLn('apply ' + IntToStr(Apply(f, 21)) + ' ' + IntToStr(Apply(@Fib, 10)));
  Split('hello', head, rest);
  WriteLn(head + '|' + rest);
  WriteLn(Join(['a', 'b', 'c'], ', '));
  WriteLn(CountDown(3));
  s := Join([], '-');
  WriteLn('[' + s + ']');
end.
