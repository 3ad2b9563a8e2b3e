#!/bin/sh
# Runs the programs of bench/programs in pasrun's executor (bench/vm_scripts
# of the release build), python3 and lua5.4 on this machine and prints the
# times and the ratios pasrun/python3 and pasrun/lua5.4 (below 1: faster).
#   bench/run_interpreters.sh [BUILD_DIR]     (default: build/release)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
vm=$build/bench/vm_scripts
# The Debian interpreters unless given (PYTHON=..., LUA=...).
python=${PYTHON:-$( [ -x /usr/bin/python3 ] && echo /usr/bin/python3 || echo python3)}
lua=${LUA:-lua5.4}
if [ ! -x "$vm" ]; then
  echo "configuring $build (release, benchmarks on)" >&2
  cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASRUN_BENCH=ON >/dev/null
fi
# Always brought up to date, so the figures are those of the current sources.
ninja -C "$build" vm_scripts >/dev/null

# Best of three wall-clock runs of a command, in seconds.
best_of_three() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    t = time.perf_counter()
    subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
    t = time.perf_counter() - t
    best = t if best is None or t < best else best
print(f"{best:.4f}")
PY
}

json=$(mktemp)
trap 'rm -f "$json"' EXIT

# Each program runs in all three interpreters back to back, so that the
# load of a shared machine affects them alike; every time is a best of three.
printf '%-10s %10s %10s %10s %12s %12s\n' program pasrun python3 lua5.4 vs-python vs-lua
for pas in "$here"/programs/*.pas; do
  name=$(basename "$pas" .pas)
  "$vm" --benchmark_filter="^$name/" --benchmark_repetitions=3 --benchmark_out="$json" \
    --benchmark_out_format=json >/dev/null 2>&1
  ours=$(python3 -c "
import json
runs = [b['real_time'] for b in json.load(open('$json'))['benchmarks'] if b.get('run_type') == 'iteration']
print(f'{min(runs) / 1000.0:.4f}')
")
  py_t=$(best_of_three "$python" "$here/programs/$name.py")
  lua_t=$(best_of_three "$lua" "$here/programs/$name.lua")
  python3 -c "
o, p, l = $ours, $py_t, $lua_t
print(f'%-10s %10.3f %10.3f %10.3f %12.2f %12.2f' % ('$name', o, p, l, o / p, o / l))
"
done
