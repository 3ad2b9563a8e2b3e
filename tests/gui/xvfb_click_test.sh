#!/usr/bin/env bash
# xvfb_click_test.sh PASRUN: the program on a real X server (Xvfb) shows a
# form; xdotool clicks its button as a person would; the script reports the
# click and ends. Skipped (77) when xvfb-run or xdotool is missing.
set -u
pasrun=$1
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/click.pas" <<'PAS'
var
  F: TForm;
  B: TButton;

procedure Clicked(Sender: TObject);
begin
  WriteLn('clicked ' + TButton(Sender).Caption);
  F.ModalResult := mrOk;
end;

begin
  F := TForm.CreateNew(nil);
  F.Caption := 'Click me';
  F.SetBounds(40, 40, 240, 120);
  B := TButton.Create(F);
  B.Parent := F;
  B.SetBounds(20, 30, 120, 32);
  B.Caption := 'Press';
  B.OnClick := @Clicked;
  WriteLn('result ' + IntToStr(F.ShowModal));
  debugSave('click.log');
end.
PAS
cat > "$work/drive.sh" <<'SH'
#!/usr/bin/env bash
cd "$1"
"$2" click.pas &
pid=$!
wid=
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Click me$' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { kill $pid; echo "no window"; exit 1; }
sleep 0.3
xdotool mousemove --window "$wid" 60 45 click 1
( sleep 20; kill $pid 2>/dev/null ) &
wait $pid
SH
chmod +x "$work/drive.sh"
unset QT_QPA_PLATFORM PASRUN_CONSOLE
ASAN_OPTIONS=detect_leaks=0 xvfb-run -a "$work/drive.sh" "$work" "$pasrun" >"$work/run.txt" 2>&1
status=$?
log=$(tr -d '\r' < "$work/click.log" 2>/dev/null)
if [ $status != 0 ] || [ "$log" != $'\nclicked Press\nresult 1' ]; then
  echo "exit status $status; log [$log]"
  cat "$work/run.txt"
  exit 1
fi
