"""network_memory.py PASRUN [MEGABYTES]

Peak memory of a large download: the release program fetches MEGABYTES
(default 100) from a loopback HTTP server with netHttpGet, netHttpGet2 and
netFTPGet, and each run's peak resident size, as the kernel accounts it for
the child (wait4), must stay under 50 MB. Run by bench/network_memory.sh."""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "network"))
import network_servers as servers  # noqa: E402

LIMIT_KB = 50 * 1024


def run(pasrun, folder, body):
    script = os.path.join(folder, "download.pas")
    with open(script, "w") as f:
        f.write("begin\n  %s\nend.\n" % body)
    started = time.monotonic()
    pid = os.spawnve(os.P_NOWAIT, pasrun, [pasrun, "--console", script], os.environ)
    _, status, usage = os.wait4(pid, 0)
    return os.waitstatus_to_exitcode(status), usage.ru_maxrss, time.monotonic() - started


def main():
    pasrun = os.path.abspath(sys.argv[1])
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    size = megabytes * 1000 * 1000
    folder = tempfile.mkdtemp(prefix="pasrun-net-bench-")
    site = servers.HttpServer()
    ftp = servers.FtpServer(folder)
    with open(os.path.join(ftp.user_home, "large.bin"), "wb") as f:
        f.truncate(size)
    target = os.path.join(folder, "large.bin")
    url = "http://127.0.0.1:%d/bytes/%d" % (site.port, size)
    cases = [
        ("netHttpGet", "netHttpGet('%s', '%s');" % (url, target)),
        ("netHttpGet2", "netHttpGet2('%s', '%s');" % (target, url)),
        ("netFTPGet", "if not netFTPGet('127.0.0.1', '%d', '', 'large.bin', '%s', 'tester', 'secret') then"
                      " RaiseException(erCustomError, 'transfer failed');" % (ftp.port, target)),
    ]
    failed = False
    try:
        for name, body in cases:
            code, peak_kb, seconds = run(pasrun, folder, body)
            got = os.path.getsize(target) if os.path.exists(target) else -1
            ok = code == 0 and got == size and peak_kb < LIMIT_KB
            failed = failed or not ok
            print("%-12s %d MB in %.2f s, peak resident %.1f MB%s" % (
                name, megabytes, seconds, peak_kb / 1024.0,
                "" if ok else "  FAILED (exit %d, %d bytes, limit 50 MB)" % (code, got)))
            if os.path.exists(target):
                os.remove(target)
    finally:
        site.stop()
        ftp.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
