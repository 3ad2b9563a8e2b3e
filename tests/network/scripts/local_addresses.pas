{ network-test: needs= }
{ netGetIPS: a new list of dotted IPv4 addresses that the script frees. }
{$I network_test.inc}

function IsDotted(const s : String) : Boolean;
var
  i, dots, digits : Integer;
begin
  dots := 0;
  digits := 0;
  Result := True;
  for i := 1 to Length(s) do
    if s[i] = '.' then
    begin
      if (digits = 0) or (digits > 3) then Result := False;
      Inc(dots);
      digits := 0;
    end
    else if (s[i] >= '0') and (s[i] <= '9') then Inc(digits)
    else Result := False;
  Result := Result and (dots = 3) and (digits > 0) and (digits <= 3);
end;

var
  first, second : TStrings;
  i : Integer;
  allDotted : Boolean;
begin
  first := netGetIPS;
  second := netGetIPS;
  allDotted := True;
  for i := 0 to first.Count - 1 do
    if not IsDotted(first[i]) then allDotted := False;
  if allDotted then WriteLn('every line is a dotted address') else WriteLn('not dotted: ' + first.Text);
  if first <> second then WriteLn('a new list each call');
  if first.Count = second.Count then WriteLn('the same addresses each call');
  first.Free;
  second.Free;
end.
