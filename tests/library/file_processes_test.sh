#!/usr/bin/env bash
# file_processes_test.sh PASRUN CASE: replaced files seen from several
# processes, which a test inside one process cannot show.
#   two_writers   two scripts write 200 INI keys, registry values and log
#                 lines each into the same files at once: all 400 are there.
#   killed        scripts killed (SIGKILL) at random moments while they write
#                 an INI file, copy onto a file and write the registry: the
#                 file is always one whole version, never torn or empty.
#   unprivileged  as a user that may not write them (setpriv to nobody when
#                 run as root): write-protected files and a store folder that
#                 cannot be written are refused, and left as they were.
# Exit status 77 means skipped (see the message).
set -u
pasrun=$1
case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL ($case_name): $*"; exit 1; }
expect() { [ "$2" == "$3" ] || fail "$1: got [$2], expected [$3]"; }
export PASRUN_CONSOLE=1 LC_ALL=C PASRUN_REGISTRY_DIR="$work/registry"

# run SCRIPT: runs a script file of the work folder, from there.
run() { (cd "$work" && "$pasrun" "$1"); }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# kill_rounds NAME SCRIPT CHECK: runs SCRIPT once to learn how long it takes,
# then ROUNDS times kills it after a random part of that time and calls CHECK.
rounds=12
kill_rounds() {
  local name=$1 script=$2 check=$3 start took delay pid hits=0
  start=$(now_ms)
  run "$script" >/dev/null || fail "$name: the writer failed"
  took=$(($(now_ms) - start))
  $check "$name after a full run"
  for ((round = 1; round <= rounds; round++)); do
    delay=$((RANDOM % (took + 1)))
    (cd "$work" && exec "$pasrun" "$script") >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -9 "$pid" 2>/dev/null && hits=$((hits + 1))
    wait "$pid" 2>/dev/null
    $check "$name, round $round (killed after ${delay} ms)"
  done
  # A complete run afterwards leaves nothing of the killed ones behind.
  run "$script" >/dev/null || fail "$name: the last writer failed"
  $check "$name after the last run"
  leftovers=$(cd "$work" && find . -name '.*pasrun-*')
  expect "$name: temporaries and lock files left" "$leftovers" ""
  echo "$name: $hits of $rounds runs killed while running"
}

case $case_name in
  two_writers)
    for who in a b; do
      cat >"$work/$who.pas" <<EOF
var i: Integer;
begin
  for i := 1 to 200 do begin
    iniWriteString('shared.ini', 'Keys', '$who' + IntToStr(i), IntToStr(i));
    regWriteString(HKEY_CURRENT_USER, 'Software\\Race', '$who' + IntToStr(i), IntToStr(i));
    fileLog('shared.log', '$who' + IntToStr(i));
  end;
end.
EOF
    done
    cat >"$work/count.pas" <<'EOF'
var i, ini, reg: Integer;
begin
  for i := 1 to 200 do begin
    if iniReadString('shared.ini', 'Keys', 'a' + IntToStr(i), '') = IntToStr(i) then ini := ini + 1;
    if iniReadString('shared.ini', 'Keys', 'b' + IntToStr(i), '') = IntToStr(i) then ini := ini + 1;
    if regReadString(2, 'Software\Race', 'a' + IntToStr(i)) = IntToStr(i) then reg := reg + 1;
    if regReadString(2, 'Software\Race', 'b' + IntToStr(i)) = IntToStr(i) then reg := reg + 1;
  end;
  WriteLn(IntToStr(ini) + ' ' + IntToStr(reg));
end.
EOF
    (cd "$work" && exec "$pasrun" a.pas) & first=$!
    (cd "$work" && exec "$pasrun" b.pas) & second=$!
    wait $first || fail "writer a failed"
    wait $second || fail "writer b failed"
    expect "INI keys and registry values read back" "$(run count.pas)" "400 400"
    expect "log lines" "$(grep -c ' - [ab][0-9]*'$'\r''$' "$work/shared.log")" 400
    expect "log lines of a" "$(grep -c ' - a[0-9]*'$'\r''$' "$work/shared.log")" 200
    ;;

  killed)
    # INI: a counter written 200 times into a file with 300 other lines; each
    # value is "N:N", so a torn line would show too.
    cat >"$work/ini_setup.pas" <<'EOF'
var i: Integer;
begin
  iniWriteString('data.ini', 'Counter', 'value', '0:0');
  for i := 1 to 300 do iniWriteString('data.ini', 'Data', 'key' + IntToStr(i), 'some text of line ' + IntToStr(i));
end.
EOF
    cat >"$work/ini_writer.pas" <<'EOF'
var i: Integer;
begin
  for i := 1 to 200 do iniWriteString('data.ini', 'Counter', 'value', IntToStr(i) + ':' + IntToStr(i));
end.
EOF
    run ini_setup.pas || fail "INI setup failed"
    grep -v '^value=' "$work/data.ini" >"$work/ini_rest"
    check_ini() {
      [ -s "$work/data.ini" ] || fail "$1: the INI file is missing or empty"
      grep -v '^value=' "$work/data.ini" | cmp -s - "$work/ini_rest" || fail "$1: the INI file is torn"
      grep -Eq $'^value=([0-9]+):\\1\r$' "$work/data.ini" || fail "$1: the counter line is torn"
    }
    kill_rounds "INI" ini_writer.pas check_ini

    # fileCopy: two sources of different sizes copied in turn onto one file.
    head -c 300000 /dev/zero | tr '\0' 'a' >"$work/source_a"
    head -c 200000 /dev/zero | tr '\0' 'b' >"$work/source_b"
    cp "$work/source_a" "$work/copy"
    cat >"$work/copy_writer.pas" <<'EOF'
var i: Integer;
begin
  for i := 1 to 100 do begin
    if not fileCopy('source_b', 'copy', False) then WriteLn('copy failed');
    if not fileCopy('source_a', 'copy', True) then WriteLn('copy failed');
  end;
end.
EOF
    check_copy() {
      cmp -s "$work/copy" "$work/source_a" || cmp -s "$work/copy" "$work/source_b" ||
        fail "$1: the copy is neither source (size $(stat -c %s "$work/copy" 2>/dev/null))"
    }
    kill_rounds "fileCopy" copy_writer.pas check_copy

    # Registry: the same counter among 300 other values of the store.
    cat >"$work/reg_setup.pas" <<'EOF'
var i: Integer;
begin
  regWriteString(2, 'Software\Kill', 'counter', '0:0');
  for i := 1 to 300 do regWriteInteger(2, 'Software\Kill\Data', 'value' + IntToStr(i), i);
end.
EOF
    cat >"$work/reg_writer.pas" <<'EOF'
var i: Integer;
begin
  for i := 1 to 200 do regWriteString(2, 'Software\Kill', 'counter', IntToStr(i) + ':' + IntToStr(i));
end.
EOF
    run reg_setup.pas || fail "registry setup failed"
    store="$work/registry/HKEY_CURRENT_USER.reg"
    grep -v '^"counter"=' "$store" >"$work/reg_rest"
    check_registry() {
      [ -s "$store" ] || fail "$1: the store is missing or empty"
      grep -v '^"counter"=' "$store" | cmp -s - "$work/reg_rest" || fail "$1: the store is torn"
      grep -Eq $'^"counter"="([0-9]+):\\1"\r$' "$store" || fail "$1: the counter value is torn"
    }
    kill_rounds "registry" reg_writer.pas check_registry
    ;;

  unprivileged)
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
      if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
        echo "SKIP: running as root without setpriv or the user nobody to drop to"
        exit 77
      fi
      as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
    fi
    chmod 755 "$work"
    mkdir -m 777 "$work/w" "$work/store"
    mkdir -m 755 "$work/closed"  # a store folder the user cannot write
    if ! "${as_user[@]}" test -x "$pasrun"; then
      echo "SKIP: the unprivileged user cannot run $pasrun"
      exit 77
    fi
    for f in ro.ini ro.log ro.txt; do printf '[S]\r\nkey=protected\r\n\r\n' >"$work/w/$f"; done
    printf 'source\n' >"$work/w/source.txt"
    cat >"$work/w/protected.pas" <<'EOF'
begin
  try
    iniWriteString('ro.ini', 'S', 'key', 'changed');
    WriteLn('iniWriteString wrote');
  except
    WriteLn(ExceptionParam);
  end;
  try
    fileLog('ro.log', 'entry');
    WriteLn('fileLog wrote');
  except
    WriteLn(ExceptionParam);
  end;
  if fileCopy('source.txt', 'ro.txt', True) then WriteLn('fileCopy copied') else WriteLn('fileCopy refused');
  WriteLn('[' + regReadString(2, 'Software\Old', 'v') + ']');
  if regWriteString(2, 'Software\Old', 'v', 'changed') then WriteLn('store written') else WriteLn('store refused');
  WriteLn('[' + regReadString(2, 'Software\New', 'v') + ']');
end.
EOF
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\r\n[HKEY_CURRENT_USER\\Software\\Old]\r\n"v"="kept"\r\n\r\n' \
      >"$work/store/HKEY_CURRENT_USER.reg"
    cp "$work/store/HKEY_CURRENT_USER.reg" "$work/store_before"
    chmod 444 "$work"/w/ro.* "$work/store/HKEY_CURRENT_USER.reg"
    [ ${#as_user[@]} -gt 0 ] && chown nobody "$work"/w/ro.* "$work/store/HKEY_CURRENT_USER.reg"
    out=$(cd "$work/w" && PASRUN_REGISTRY_DIR="$work/store" "${as_user[@]}" "$pasrun" protected.pas 2>&1)
    expect "write-protected files" "$out" "Unable to create file \"ro.ini\"
Unable to create file \"ro.log\"
fileCopy refused
[kept]
store refused
[]"
    for f in ro.ini ro.log ro.txt; do
      expect "$f" "$(cat "$work/w/$f")" "$(printf '[S]\r\nkey=protected\r\n\r\n')"
    done
    cmp -s "$work/store/HKEY_CURRENT_USER.reg" "$work/store_before" || fail "the write-protected store changed"
    expect "files beside" "$(ls -A "$work/w" "$work/store" | tr '\n' ' ')" \
      "$work/store: HKEY_CURRENT_USER.reg  $work/w: protected.pas ro.ini ro.log ro.txt source.txt "

    cat >"$work/w/closed.pas" <<'EOF'
begin
  WriteLn('[' + regReadString(HKEY_CURRENT_USER, 'Software\X', 'v') + '] ' + IntToStr(regReadInteger(2, 'Software\X', 'v')));
  if regWriteString(2, 'Software\X', 'v', 'x') then WriteLn('written') else WriteLn('refused');
  if regDeleteValue(2, 'Software\X', 'v') then WriteLn('deleted') else WriteLn('not deleted');
  try
    regCreateKey(2, 'Software\X');
  except
    WriteLn(ExceptionParam);
  end;
end.
EOF
    out=$(cd "$work/w" && PASRUN_REGISTRY_DIR="$work/closed" "${as_user[@]}" "$pasrun" closed.pas 2>&1)
    expect "store folder that cannot be written" "$out" "[] -1
refused
not deleted
Failed to create key: \"Software\\X\""
    expect "closed store folder" "$(ls -A "$work/closed")" ""
    ;;

  *) fail "unknown case" ;;
esac
exit 0
