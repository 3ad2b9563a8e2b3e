#!/usr/bin/env bash
# run_script_test.sh PASRUN SCRIPT
# Runs SCRIPT in console mode from the script's own folder and compares:
#   standard output with SCRIPT-without-.pas.out (required),
#   standard error with .err when that file exists,
#   the exit status with the number in .status (default 0).
# The C locale is used so date and number forms are the same on every machine.
# A file .args holds extra command-line arguments for the script, one per line.
# Every script gets an empty registry store of its own (PASRUN_REGISTRY_DIR),
# so scripts never touch the registry of the user running the tests.
# A file .env holds NAME=value lines added to the script's environment.
set -u
pasrun=$1
script=$2
base=${script%.pas}
dir=$(dirname "$script")
args=()
if [ -f "$base.args" ]; then
  while IFS= read -r line; do args+=("$line"); done < "$base.args"
fi
environment=()
if [ -f "$base.env" ]; then
  while IFS= read -r line; do [ -n "$line" ] && environment+=("$line"); done < "$base.env"
fi
stdin=/dev/null
[ -f "$base.in" ] && stdin=$base.in
out=$(mktemp); err=$(mktemp); registry=$(mktemp -d)
trap 'rm -f "$out" "$err"; rm -rf "$registry"' EXIT
( cd "$dir" && env LC_ALL=C LANG=C PASRUN_CONSOLE=1 PASRUN_REGISTRY_DIR="$registry" "${environment[@]}" "$pasrun" "$(basename "$script")" "${args[@]}" <"$stdin" >"$out" 2>"$err" )
status=$?
expected_status=0
[ -f "$base.status" ] && expected_status=$(tr -d ' \n' < "$base.status")
fail=0
if ! diff -u "$base.out" "$out"; then echo "--- standard output differs"; fail=1; fi
if [ -f "$base.err" ] && ! diff -u "$base.err" "$err"; then echo "--- standard error differs"; fail=1; fi
if [ "$status" != "$expected_status" ]; then
  echo "--- exit status $status, expected $expected_status"; fail=1
fi
if [ $fail != 0 ]; then echo "--- standard error was:"; cat "$err"; fi
exit $fail
