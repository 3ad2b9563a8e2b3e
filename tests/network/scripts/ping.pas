{ network-test: needs=icmp }
{ Ping and route trace of the loopback address (one hop), and of a name
  that does not resolve. }
{$I network_test.inc}

function IsDigits(const s : String) : Boolean;
var
  i : Integer;
begin
  Result := Length(s) > 0;
  for i := 1 to Length(s) do
    if (s[i] < '0') or (s[i] > '9') then Result := False;
end;

var
  report, rest : String;
  lines : Integer;
begin
  if netPing('127.0.0.1') >= 0 then WriteLn('ping 127.0.0.1: answered') else WriteLn('ping 127.0.0.1: -1');
  WriteLn('ping of an empty name: ' + IntToStr(netPing('')));

  report := netTraceRoute('127.0.0.1');
  rest := Copy(report, 11, Length(report));
  if (Copy(report, 1, 10) = '127.0.0.1 ') and (Copy(rest, Length(rest) - 1, 2) = #13#10)
     and IsDigits(Copy(rest, 1, Length(rest) - 2)) then
    WriteLn('trace 127.0.0.1: one line, address and time')
  else
    WriteLn('trace 127.0.0.1: ' + report);

  report := netTraceRoute('');
  lines := 0;
  while Pos(' Timeout' + #13#10, report) = 1 do
  begin
    Inc(lines);
    Delete(report, 1, 10);
  end;
  WriteLn('trace of an empty name: ' + IntToStr(lines) + ' timeout lines, left "' + report + '"');
end.
