#!/usr/bin/env bash
# cli_test.sh PASRUN CASE: checks of the program as a person starts it, where
# a script test (which always runs from the script's folder in console mode)
# cannot show the behaviour.
set -u
pasrun=$1
case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL ($case_name): $*"; exit 1; }

# expect NAME ACTUAL EXPECTED
expect() { [ "$2" == "$3" ] || fail "$1: got [$2], expected [$3]"; }

case $case_name in
  include_from_elsewhere)
    # The include is found in the script's folder although the program starts
    # in another one, and relative file names then resolve there too.
    mkdir -p "$work/s" "$work/elsewhere"
    printf "const Part = 'from part.inc';\n" > "$work/s/part.inc"
    printf "{\$I 'part.inc'}\nbegin\n  WriteLn(Part);\n  if fileExists('part.inc') then WriteLn('found here');\nend.\n" > "$work/s/main.pas"
    cd "$work/elsewhere" || exit 1
    out=$(PASRUN_CONSOLE=1 "$pasrun" ../s/main.pas 2>&1); status=$?
    expect status "$status" 0
    expect output "$out" $'from part.inc\nfound here'
    ;;
  relative_script_name)
    mkdir -p "$work/sub"
    printf "begin\n  WriteLn(scr_Filename);\n  WriteLn(scr_Path);\n  WriteLn(scr_Name);\n  WriteLn(scr_Ext);\nend.\n" > "$work/sub/x.txt"
    cd "$work" || exit 1
    out=$("$pasrun" --console sub/x.txt 2>&1); status=$?
    expect status "$status" 0
    expect output "$out" $'sub/x.txt\nsub/\nx.txt\n.txt'
    # A backslash name is passed on as given and still finds the file.
    out=$("$pasrun" --console 'sub\x.txt' 2>&1); status=$?
    expect status "$status" 0
    expect output "$out" $'sub\\x.txt\nsub\\\nx.txt\n.txt'
    ;;
  no_display)
    # No display and no console mode asked for: the message box prints.
    printf "begin\n  ShowMessage('shown' + stCR + 'twice');\n  dlgMessage('again');\nend.\n" > "$work/m.pas"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u PASRUN_CONSOLE "$pasrun" "$work/m.pas" 2>&1); status=$?
    expect status "$status" 0
    expect output "$out" $'shown\ntwice\nagain'
    ;;
  bundle)
    # The copy runs its own script, ignores its command line for choosing
    # it, sees its own path as scr_Filename and finds includes beside itself.
    mkdir -p "$work/dist"
    printf "const Where = 'beside the copy';\n" > "$work/dist/lib.inc"
    printf "{\$I lib.inc}\nbegin\n  WriteLn(Where);\n  WriteLn(scr_Name);\n  ShowMessage(IntToStr(Length(scr_Filename) - Length(scr_Name)));\nend.\n" > "$work/app.pas"
    "$pasrun" --bundle "$work/app.pas" -o "$work/dist/app" || fail "bundle failed"
    [ -x "$work/dist/app" ] || fail "the copy is not executable"
    printf "begin WriteLn('wrong script'); end.\n" > "$work/other.pas"
    cd "$work" || exit 1
    out=$(PASRUN_CONSOLE=1 "$work/dist/app" other.pas --console 2>&1); status=$?
    expect status "$status" 0
    expect output "$out" "$(printf 'beside the copy\napp\n%s' $(( ${#work} + 6 )))"
    # A bundle of a missing script fails and writes nothing.
    "$pasrun" --bundle "$work/none.pas" -o "$work/none" 2>/dev/null; status=$?
    expect status "$status" 1
    [ ! -e "$work/none" ] || fail "output written for a missing script"
    ;;
  options)
    out=$("$pasrun" --help); status=$?
    expect status "$status" 0
    [[ $out == Usage:* ]] || fail "--help: $out"
    out=$("$pasrun" --version); expect version "${out%% *}" pasrun
    out=$("$pasrun" 2>&1); status=$?
    expect "no script status" "$status" 0
    expect "no script output" "$out" ""
    "$pasrun" --frobnicate x.pas 2>/dev/null; expect "bad option status" "$?" 3
    err=$(cd "$work" && "$pasrun" --console missing.pas 2>&1 >/dev/null); status=$?
    expect "missing status" "$status" 1
    expect "missing text" "$err" "FATAL ERROR, Missing Script File"
    ;;
  examples)
    # Every example a new user runs first works; hello.pas without a display
    # and without console mode prints its greeting.
    examples=$(cd "$(dirname "$0")/../../examples" && pwd)
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u PASRUN_CONSOLE "$pasrun" "$examples/hello.pas" 2>&1)
    expect "hello.pas" "$out" "Hello, world!"
    # A window an example shows is closed soon after it appears (as
    # tools/shoot does), so that modal dialogs end without a person.
    for script in "$examples"/*.pas; do
      PASRUN_SHOOT_DIR="$work/shots" PASRUN_SHOOT_CLOSE_MS=100 "$pasrun" --console "$script" </dev/null >/dev/null \
        2>"$work/err" || fail "$(basename "$script"): $(cat "$work/err")"
    done
    ;;
  *)
    fail "unknown case"
    ;;
esac
exit 0
