#!/usr/bin/env bash
# Start-up cost: pasrun running a one-line script against `python3 -c pass`.
# Builds the optimised program as ./run does, then uses hyperfine when it is
# installed, else times a loop of runs of each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup"
if [ ! -f "$root/build/release/build.ninja" ]; then
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASRUN_TESTS=OFF >/dev/null
fi
cmake --build "$root/build/release" -j "$(nproc)" --target pasrun >/dev/null
pasrun=$root/build/release/pasrun

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "begin end." > "$work/one.pas"
"$pasrun" --console "$work/one.pas"   # must succeed before it is timed

if command -v hyperfine >/dev/null 2>&1; then
  hyperfine -N --warmup 5 "$pasrun --console $work/one.pas" "python3 -c pass"
  exit 0
fi

runs=${RUNS:-100}
mean_ms() {  # mean wall time of $runs runs of the command, in milliseconds
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.2f", ns / n / 1000000 }'
}
mean_ms "$pasrun" --console "$work/one.pas" >/dev/null   # warm the caches
echo "pasrun (one-line script): $(mean_ms "$pasrun" --console "$work/one.pas") ms per run ($runs runs)"
echo "python3 -c pass:          $(mean_ms python3 -c pass) ms per run ($runs runs)"
