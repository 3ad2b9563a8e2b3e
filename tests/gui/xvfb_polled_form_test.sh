#!/usr/bin/env bash
# xvfb_polled_form_test.sh PASRUN: a form of the script form table on a real
# X server (Xvfb), polled with frmGetEvent; xdotool moves the mouse onto its
# button, clicks it and moves away as a person would; the script logs the
# events it reads and ends. Skipped (77) when xvfb-run or xdotool is missing.
set -u
pasrun=$1
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/poll.pas" <<'PAS'
var
  e, last: String;
  clicked: Boolean;
  n: Integer;
begin
  frmCreate(0, 'frmPoll', 'Poll me', 40, 40, 240, 120);
  frmAddControl(0, ctButton, 'btnOK', 'OK', 30, 20, 120, 32);
  frmShow(0);
  n := 0;
  repeat
    e := frmGetEvent(0);
    if (Copy(e, 1, 6) = 'btnOK_') and (e <> last) then
    begin
      WriteLn(e);
      last := e;
    end;
    if e = 'btnOK_OnClick' then clicked := True;
    Sleep(10);
    n := n + 1;
  until (clicked and (e = 'btnOK_OnMouseLeave')) or (n > 1500);
  frmClose(0);
  WriteLn('after close: ' + frmGetEvent(0));
  debugSave('poll.log');
end.
PAS
cat > "$work/drive.sh" <<'SH'
#!/usr/bin/env bash
cd "$1"
"$2" poll.pas &
pid=$!
wid=
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Poll me$' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { kill $pid; echo "no window"; exit 1; }
sleep 0.3
xdotool mousemove --window "$wid" 200 100
sleep 0.3
xdotool mousemove --window "$wid" 60 45
sleep 0.4
xdotool click 1
sleep 0.4
xdotool mousemove --window "$wid" 200 100
( sleep 20; kill $pid 2>/dev/null ) &
wait $pid
SH
chmod +x "$work/drive.sh"
unset QT_QPA_PLATFORM PASRUN_CONSOLE
ASAN_OPTIONS=detect_leaks=0 xvfb-run -a "$work/drive.sh" "$work" "$pasrun" >"$work/run.txt" 2>&1
status=$?
log=$(tr -d '\r' < "$work/poll.log" 2>/dev/null)
expected=$'\nbtnOK_OnMouseEnter\nbtnOK_OnClick\nbtnOK_OnMouseLeave\nafter close: FormClose'
if [ $status != 0 ] || [ "$log" != "$expected" ]; then
  echo "exit status $status; log [$log]"
  cat "$work/run.txt"
  exit 1
fi
