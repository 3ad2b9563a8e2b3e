#!/usr/bin/env bash
# Peak memory of 100 MB downloads (HTTP, the plain HTTP client, FTP) from
# loopback servers, measured on the optimised build (not under the
# sanitizers): each must stay under 50 MB. MEGABYTES=N changes the size.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup"
if [ ! -f "$root/build/release/build.ninja" ]; then
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASRUN_TESTS=OFF >/dev/null
fi
cmake --build "$root/build/release" -j 4 --target pasrun >/dev/null
python=/usr/bin/python3
[ -x "$python" ] || python=python3
exec "$python" "$root/bench/network_memory.py" "$root/build/release/pasrun" "${MEGABYTES:-100}"
