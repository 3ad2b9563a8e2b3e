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
    # The output must not be the script itself, under its own name or through
    # a symbolic or hard link; the script stays as it was.
    ln -s app.pas "$work/link.pas"
    ln "$work/app.pas" "$work/hard.pas"
    before=$(cat "$work/app.pas")
    for output in "$work/app.pas" "$work/link.pas" "$work/hard.pas" "$work/dist/../app.pas"; do
      err=$("$pasrun" --bundle "$work/app.pas" -o "$output" 2>&1); status=$?
      expect "bundle onto $output" "$status" 3
      [[ $err == *"must not be the script itself"* ]] || fail "bundle onto $output: $err"
      expect "script after bundle onto $output" "$(cat "$work/app.pas")" "$before"
    done
    "$pasrun" --bundle "$work/link.pas" -o "$work/app.pas" 2>/dev/null; expect "bundle of a link onto its target" "$?" 3
    expect "script after bundle of a link" "$(cat "$work/app.pas")" "$before"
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
  memory)
    # The budget comes from --memory-limit, else PASRUN_MEMORY_LIMIT; a
    # script past it ends with "Out Of Memory" (status 2), a bad size is the
    # program's failure (status 3) with a line saying why.
    printf "var L: TStringList;\nbegin\n  L := TStringList.Create;\n  while True do L.Add(StringOfChar('x', 1000));\nend.\n" > "$work/fill.pas"
    err=$("$pasrun" --console --memory-limit 16M "$work/fill.pas" 2>&1 >/dev/null); status=$?
    expect "option status" "$status" 2
    expect "option text" "$err" "4|17| Out Of Memory | Runtime Error"
    err=$(PASRUN_MEMORY_LIMIT=16M "$pasrun" --console "$work/fill.pas" 2>&1 >/dev/null); status=$?
    expect "environment status" "$status" 2
    expect "environment text" "$err" "4|17| Out Of Memory | Runtime Error"
    # The option wins over the environment; a script that fits runs.
    printf "var s: String;\nbegin\n  s := StringOfChar('x', 8000000);\n  WriteLn(IntToStr(Length(s)));\nend.\n" > "$work/fits.pas"
    out=$(PASRUN_MEMORY_LIMIT=4M "$pasrun" --console --memory-limit 64M "$work/fits.pas" 2>&1); status=$?
    expect "option over environment" "$status/$out" "0/8000000"
    err=$(PASRUN_MEMORY_LIMIT=64M "$pasrun" --console --memory-limit 4M "$work/fits.pas" 2>&1 >/dev/null); status=$?
    expect "small option" "$status" 2
    err=$("$pasrun" --memory-limit lots "$work/fits.pas" 2>&1); status=$?
    expect "bad option status" "$status" 3
    expect "bad option text" "$err" "pasrun: --memory-limit: 'lots' is not a memory size (such as 512M, 2G or 25%) (see pasrun --help)"
    err=$(PASRUN_MEMORY_LIMIT=0 "$pasrun" "$work/fits.pas" 2>&1); status=$?
    expect "bad environment status" "$status" 3
    [[ $err == *"PASRUN_MEMORY_LIMIT: '0' is not a memory size"* ]] || fail "bad environment text: $err"
    ;;
  include_too_large)
    # An include whose text is past 64 MB, read or decompressed, is refused
    # naming the file (status 1); a small compressed file may not expand to
    # gigabytes.
    python3 - "$work" <<'PY'
import sys, zlib
work = sys.argv[1]
text = b"{" + b" " * (65 << 20) + b"}\r\n"
open(work + "/bomb.rsq", "wb").write(zlib.compress(text, 9))
with open(work + "/big.inc", "wb") as f:
    f.truncate(65 << 20)
PY
    [ "$(stat -c %s "$work/bomb.rsq")" -lt 200000 ] || fail "the compressed include is not small"
    printf "{\$I bomb.rsq}\nbegin WriteLn('ran'); end.\n" > "$work/bomb.pas"
    err=$(cd "$work" && "$pasrun" --console bomb.pas 2>&1); status=$?
    expect "compressed status" "$status" 1
    expect "compressed text" "$err" "Cannot read file 'bomb.rsq' used from 'bomb.pas': its text is larger than 64 MB"
    printf "{\$I big.inc}\nbegin WriteLn('ran'); end.\n" > "$work/big.pas"
    err=$(cd "$work" && "$pasrun" --console big.pas 2>&1); status=$?
    expect "plain status" "$status" 1
    expect "plain text" "$err" "Cannot read file 'big.inc' used from 'big.pas': its text is larger than 64 MB"
    cp "$work/big.inc" "$work/huge.pas"
    err=$(cd "$work" && "$pasrun" --console huge.pas 2>&1); status=$?
    expect "main script status" "$status" 1
    expect "main script text" "$err" "Cannot read file 'huge.pas': its text is larger than 64 MB"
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
  gui_on_first_use)
    # The program links no Qt (nor libzip, libcrypto and SQLite, opened by
    # the archive, checksum and cipher functions and the data sets); a
    # script loads the GUI module
    # (and Qt with it) only when it uses a GUI class, function, Self or
    # Application.
    needed=$(readelf -d "$pasrun") || fail "readelf"
    case "$needed" in *libQt* | *libzip* | *libcrypto* | *libsqlite*) fail "the program links $needed" ;; esac
    # qt_mapped SCRIPT: "yes" when running it mapped a Qt library.
    qt_mapped() {
      LD_DEBUG=files QT_QPA_PLATFORM=offscreen "$pasrun" --console "$1" >"$work/out" 2>"$work/trace" ||
        fail "$(basename "$1") failed: $(grep -v 'file=\|^ *[0-9]*:' "$work/trace")"
      if grep -q 'file=libQt6Widgets' "$work/trace"; then echo yes; else echo no; fi
    }
    printf "var s: TStringList;\nbegin\n  s := TStringList.Create;\n  s.Add('b'); s.Add('a'); s.Sort;\n  s.SaveToFile('%s');\n  WriteLn(s.Text + strTrim('  x  '));\n  s.Free;\nend.\n" "$work/l.txt" > "$work/plain.pas"
    expect "strings and files" "$(qt_mapped "$work/plain.pas")" no
    expect "their output" "$(tr -d '\r' <"$work/out")" $'a\nb\nx'
    # The console forms of ShowMessage and the dialogs need no GUI either.
    printf "begin\n  ShowMessage('said');\n  WriteLn(dlgInput('c', 'p', 'd'));\nend.\n" > "$work/console.pas"
    expect "console message and dialog" "$(echo answer | qt_mapped "$work/console.pas")" no
    expect "their lines" "$(cat "$work/out")" $'said\np\nanswer'
    printf "begin\n  WriteLn(Self.Caption);\nend.\n" > "$work/self.pas"
    expect "Self" "$(qt_mapped "$work/self.pas")" yes
    expect "Self's caption" "$(cat "$work/out")" "RunTime"
    printf "begin\n  Application.ProcessMessages;\n  WriteLn('ok');\nend.\n" > "$work/application.pas"
    expect "Application" "$(qt_mapped "$work/application.pas")" yes
    printf "var f: TForm;\nbegin\n  f := TForm.Create(nil);\n  f.Caption := 'made';\n  WriteLn(f.Caption);\n  f.Free;\nend.\n" > "$work/form.pas"
    expect "a GUI class" "$(qt_mapped "$work/form.pas")" yes
    expect "the form's caption" "$(cat "$work/out")" "made"
    printf "var w, h: Integer;\nbegin\n  imgCreate(1);\n  imgCreateBlank(1, 4, 3);\n  imgGetSize(1, w, h);\n  WriteLn(IntToStr(w));\nend.\n" > "$work/image.pas"
    expect "a GUI host function" "$(qt_mapped "$work/image.pas")" yes
    expect "the image's width" "$(cat "$work/out")" "4"
    # A module that cannot be loaded fails the GUI script clearly and leaves
    # the others alone.
    out=$(PASRUN_GUI_MODULE=/nonexistent/module.so QT_QPA_PLATFORM=offscreen "$pasrun" --console "$work/image.pas" 2>&1)
    expect status "$?" 2
    case "$out" in *"The GUI cannot be loaded"*) ;; *) fail "missing module: $out" ;; esac
    out=$(PASRUN_GUI_MODULE=/nonexistent/module.so "$pasrun" --console "$work/plain.pas" 2>&1 | tr -d '\r')
    expect "without the module" "$out" $'a\nb\nx'
    # A stand-alone copy carries the module: it shows its form from a folder
    # of its own, with the original program gone.
    mkdir -p "$work/copy"
    cp "$pasrun" "$work/copy/pasrun"
    "$work/copy/pasrun" --bundle "$work/form.pas" -o "$work/copy/app" || fail "bundle failed"
    rm "$work/copy/pasrun"
    out=$(PASRUN_CONSOLE=1 QT_QPA_PLATFORM=offscreen "$work/copy/app" 2>&1)
    expect "the copy's form" "$out" "made"
    ;;
  *)
    fail "unknown case"
    ;;
esac
exit 0
