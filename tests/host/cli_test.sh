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
  check)
    # --check compiles and runs nothing; hints and warnings are listed too.
    printf "var unused: Integer;\nbegin\n  fileDelete('precious.txt');\nend.\n" > "$work/good.pas"
    printf "keep\n" > "$work/precious.txt"
    cd "$work" || exit 1
    err=$("$pasrun" --check --diagnostics=native good.pas 2>&1 >/dev/null); status=$?
    expect status "$status" 0
    expect messages "$err" "1|5| Variable 'UNUSED' never used | Hint"
    [ -f precious.txt ] || fail "--check ran the script"
    printf "begin\n  WriteLn('x')\n  WriteLn('y');\nend.\n" > bad.pas
    err=$("$pasrun" --check bad.pas 2>&1 >/dev/null); status=$?
    expect status "$status" 1
    expect messages "$err" "3|3| Semicolon (';') expected | Error"
    ;;
  diagnostics_gcc)
    # The GCC form names the include file and its own row; the main script is
    # named as given on the command line.
    mkdir -p "$work/s"
    printf "procedure Helper;\nbegin\n  Missing := 1;\nend;\n" > "$work/s/part.inc"
    printf "{\$I part.inc}\nbegin\n  Helper;\nend.\n" > "$work/s/main.pas"
    cd "$work" || exit 1
    err=$("$pasrun" --check --diagnostics=gcc s/main.pas 2>&1 >/dev/null); status=$?
    expect status "$status" 1
    expect messages "$err" "part.inc:3:3: error: Unknown identifier 'Missing'"
    printf "var i: Integer;\nbegin\n  i := 0;\n  WriteLn(IntToStr(10 div i));\nend.\n" > run.pas
    err=$("$pasrun" --console --diagnostics=gcc run.pas 2>&1 >/dev/null); status=$?
    expect status "$status" 2
    case "$err" in run.pas:4:*": error: "*) ;; *) fail "run-time error line: [$err]" ;; esac
    printf "{\$I gone.inc}\nbegin end.\n" > inc.pas
    err=$("$pasrun" --diagnostics=gcc --console inc.pas 2>&1 >/dev/null); status=$?
    expect status "$status" 1
    expect messages "$err" "inc.pas: error: Unable to find file 'gone.inc' used from 'inc.pas'"
    ;;
  code_and_stdin)
    # -e runs a statement list or a whole program; - reads the script from
    # standard input; both see the current folder as the script's folder.
    cd "$work" || exit 1
    out=$("$pasrun" --console -e "WriteLn(scr_Filename + ' ' + sysParamString(1) + ' ' + sysParamString(2) + ' ' + scr_Path)" extra 2>&1); status=$?
    expect status "$status" 0
    expect output "$out" "-e -e extra $(pwd -P)/"
    out=$("$pasrun" --console -e "program P; begin WriteLn('whole program'); end." 2>&1); status=$?
    expect output "$out" "whole program"
    err=$("$pasrun" --console -e "WriteLn('a') WriteLn('b')" 2>&1); status=$?
    expect status "$status" 1
    expect messages "$err" "1|14| Semicolon (';') expected | Error"
    out=$(printf "WriteLn('from ' + scr_Filename);\n" | "$pasrun" --console - 2>&1); status=$?
    expect status "$status" 0
    expect output "$out" "from -"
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
    for script in "$examples"/*.pas; do
      "$pasrun" --console "$script" </dev/null >/dev/null 2>"$work/err" || fail "$(basename "$script"): $(cat "$work/err")"
    done
    ;;
  *)
    fail "unknown case"
    ;;
esac
exit 0
