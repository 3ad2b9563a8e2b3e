#!/bin/sh
# imgResize32's Lanczos and bilinear resamplers against Pillow's LANCZOS and
# BILINEAR on this machine: a 4000 x 3000 picture down to 800 x 600, opaque
# (RGB) and with transparency (RGBA), best times in milliseconds and the
# ratio pasrun/Pillow (below 1: faster). Pillow is the Debian python3-pil.
#   bench/resample_vs_pillow.sh [BUILD_DIR]     (default: build/release)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
python=${PYTHON:-$( [ -x /usr/bin/python3 ] && echo /usr/bin/python3 || echo python3)}
if [ ! -f "$build/build.ninja" ] || ! grep -q 'PASRUN_BENCH:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "configuring $build (release, benchmarks on)" >&2
  cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASRUN_BENCH=ON >/dev/null
fi
ninja -C "$build" -j "${JOBS:-4}" image_resample >/dev/null

ours=$(mktemp)
pillow=$(mktemp)
trap 'rm -f "$ours" "$pillow"' EXIT
"$build/bench/image_resample" --benchmark_filter='resample/(lanczos|bilinear)' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '{ gsub(/"/, "", $1) } $1 ~ /_median$/ { sub(/^resample\//, "", $1); sub(/_median$/, "", $1); print $1, $3 }' |
  sort >"$ours"
"$python" "$here/resample_pillow.py" | sort >"$pillow"
printf '%-14s %12s %12s %8s\n' case "pasrun ms" "Pillow ms" ratio
join "$ours" "$pillow" | while read -r name mine theirs; do
  awk -v n="$name" -v a="$mine" -v b="$theirs" 'BEGIN { printf "%-14s %12.1f %12.1f %8.2f\n", n, a, b, a / b }'
done
