#!/usr/bin/env bash
# Start-up cost of a one-line script against `lua5.4 -e 'print(1)'`: the
# median CPU time (user + system) and the median peak resident memory of
# RUNS runs (default 30) each, as the kernel accounts them for the child
# (wait4 in a small C program, so that no large parent's pages count as the
# child's before it starts the program), in console mode and without console
# mode and display. Also times a script that shows a form on Qt's offscreen
# platform (what loading the GUI costs), counts the instructions of the
# one-line run with callgrind when valgrind is there, and counts the shared
# libraries it maps. Builds the optimised program as ./run does; PASRUN=path
# measures another build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${PASRUN:-}" ]; then
  if [ ! -f "$root/build/release/build.ninja" ]; then
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASRUN_TESTS=OFF >/dev/null
  fi
  cmake --build "$root/build/release" -j 3 --target pasrun >/dev/null
  PASRUN=$root/build/release/pasrun
fi
command -v lua5.4 >/dev/null || { echo "startup.sh: lua5.4 is not installed (tools/setup)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "begin WriteLn('1'); end." >"$work/one.pas"
# measure PROGRAM ARGS...: runs it once, prints "CPU-microseconds peak-kB".
cat >"$work/measure.c" <<'C'
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
int main(int argc, char** argv) {
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open("/dev/null", O_WRONLY);
    dup2(fd, 1);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  printf("%ld %ld\n", cpu, usage.ru_maxrss);
  return 0;
}
C
cc -O2 -o "$work/measure" "$work/measure.c"
[ "$("$PASRUN" --console "$work/one.pas")" = 1 ] || { echo "startup.sh: the one-line script failed"; exit 1; }
# A script that shows a form (offscreen): what loading the GUI costs.
cat >"$work/form.pas" <<'PAS'
var f: TForm; b: TButton;
begin
  f := TForm.Create(nil);
  f.Caption := 'shown';
  b := TButton.Create(f);
  b.Parent := f;
  b.Caption := 'OK';
  f.Show;
  Application.ProcessMessages;
  WriteLn(f.Caption + ' ' + b.Caption);
  f.Free;
end.
PAS
[ "$(QT_QPA_PLATFORM=offscreen "$PASRUN" --console "$work/form.pas")" = "shown OK" ] ||
  { echo "startup.sh: the form script failed"; exit 1; }

PASRUN=$PASRUN WORK=$work RUNS=${RUNS:-30} python3 - <<'EOF'
import os
import shutil
import statistics
import subprocess

runs = int(os.environ["RUNS"])
pasrun, one = os.environ["PASRUN"], os.path.join(os.environ["WORK"], "one.pas")
measure_tool = os.path.join(os.environ["WORK"], "measure")
no_display = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}

def measure(argv, env=None):
    """Median CPU seconds and median peak RSS (kB) of `runs` runs."""
    cpu, rss = [], []
    for _ in range(runs + 2):  # two warm-up runs first
        done = subprocess.run([measure_tool] + argv, env=env, capture_output=True, text=True)
        if done.returncode != 0:
            raise SystemExit(f"startup.sh: {argv} failed")
        microseconds, kilobytes = map(int, done.stdout.split())
        cpu.append(microseconds / 1e6)
        rss.append(kilobytes)
    return statistics.median(cpu[2:]), statistics.median(rss[2:])

lua_cpu, lua_rss = measure(["lua5.4", "-e", "print(1)"])
print(f"lua5.4 -e 'print(1)':        {lua_cpu * 1000:6.2f} ms CPU  {lua_rss / 1024:6.1f} MB peak  (median of {runs})")
for label, argv, env in (("pasrun --console one.pas:", [pasrun, "--console", one], None),
                         ("pasrun one.pas, no display:", [pasrun, one], no_display)):
    cpu, rss = measure(argv, env)
    print(f"{label:28} {cpu * 1000:6.2f} ms CPU  {rss / 1024:6.1f} MB peak  "
          f"CPU {cpu / lua_cpu:4.1f}x lua (goal <= 2.0x), peak {'within' if rss <= 12 * 1024 else 'above'} 12 MB")

cpu, rss = measure([pasrun, "--console", os.path.join(os.environ["WORK"], "form.pas")],
                   dict(os.environ, QT_QPA_PLATFORM="offscreen"))
print(f"{'pasrun --console form.pas:':28} {cpu * 1000:6.2f} ms CPU  {rss / 1024:6.1f} MB peak  (shows a form offscreen)")

# Instructions as callgrind counts them (steadier than times on a busy
# machine), when valgrind is installed.
def instructions(argv):
    out = os.path.join(os.environ["WORK"], "callgrind.out")
    done = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + argv,
                          capture_output=True, text=True)
    for line in done.stderr.splitlines():
        if "refs:" in line:
            return int(line.split("refs:")[1].replace(",", ""))
    return None

if shutil.which("valgrind"):
    lua_ir, pasrun_ir = instructions(["lua5.4", "-e", "print(1)"]), instructions([pasrun, "--console", one])
    if lua_ir and pasrun_ir:
        print(f"instructions (callgrind): lua5.4 {lua_ir / 1e6:.2f} M, pasrun --console one.pas "
              f"{pasrun_ir / 1e6:.2f} M ({pasrun_ir / lua_ir:.1f}x)")

# The shared objects the one-line run maps (the dynamic loader's own list).
env = dict(os.environ, LD_DEBUG="files")
trace = subprocess.run([pasrun, "--console", one], env=env, capture_output=True, text=True).stderr
loaded = {line.split("file=")[1].split()[0] for line in trace.splitlines() if "file=" in line and "[0];" in line}
print(f"shared libraries loaded by the one-line run: {len(loaded)}")
EOF
