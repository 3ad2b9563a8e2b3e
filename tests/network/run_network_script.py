"""run_network_script.py PASRUN SCRIPT

Runs one network script test: starts the loopback servers the script asks
for, writes their addresses into network_test.inc beside a copy of the
script, runs the script in console mode and compares its standard output
with SCRIPT's .out file (standard error with .err, empty when there is none;
the exit status with .status, default 0).

The script names what it needs in a comment on its first line:
  { network-test: needs=http,https,ftp,icmp,sntp env=SSL_CERT_FILE }
  http, https  the test site (the HTTPS one has a certificate for localhost)
  ftp          pyftpdlib with tester/secret and anonymous logins
  icmp         an ICMP socket (the test is skipped without one)
  sntp         a network namespace of its own, with an SNTP responder on
               127.0.0.1:123, a silent one on 127.0.0.2:123 and nothing on
               127.0.0.3 (skipped when no namespace can be made)
  env=NAME     NAME (SSL_CERT_FILE or CURL_CA_BUNDLE) names the test's
               certificate
  stderr=tty   standard error is a terminal; each progress line the
               program draws there is compared as "<progress>"

The program runs without the right to set the clock: as root with
CAP_SYS_TIME dropped from its bounding set (an sntp test is skipped where
that cannot be done).
Exit status 77 means skipped (the reason is printed)."""

import difflib
import fcntl
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import network_servers as servers  # noqa: E402

SKIP = 77
CAP_SYS_TIME = 25
INSIDE_NAMESPACE = "PASRUN_NETWORK_TEST_NAMESPACE"


def skip(reason):
    print("skipped: " + reason)
    sys.exit(SKIP)


def directives(script):
    with open(script, encoding="utf-8", errors="replace") as f:
        first = f.readline()
    match = re.search(r"network-test:([^}]*)", first)
    needs, env, tty = set(), [], False
    if match:
        for part in match.group(1).split():
            key, _, value = part.partition("=")
            if key == "needs":
                needs.update(v for v in value.split(",") if v)
            elif key == "env":
                env.extend(v for v in value.split(",") if v)
            elif key == "stderr":
                tty = value == "tty"
    return needs, env, tty


PROGRESS = re.compile(r"(\r[0-9.]+ k?M?G?T?B( of [0-9.]+ k?M?G?T?B \(\d{1,3}%\))?, [0-9.]+ k?M?G?T?B/s *)+\n")


def run_with_terminal_stderr(command, cwd, env):
    """Runs command with standard error on a pseudo-terminal: (exit status,
    standard output, standard error with each drawn progress line as
    "<progress>")."""
    master, slave = os.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[1] &= ~termios.ONLCR  # keep line feeds as the program wrote them
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    process = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=slave)
    os.close(slave)
    errors = []
    reader = threading.Thread(target=lambda: errors.append(read_all(master)))
    reader.start()
    stdout = process.communicate(timeout=240)[0]
    reader.join()
    os.close(master)
    stderr = PROGRESS.sub("<progress>\n", errors[0].decode("utf-8", "replace"))
    return process.returncode, stdout.decode("utf-8", "replace"), stderr


def read_all(fd):
    data = b""
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the terminal's other side is closed
            return data
        if not chunk:
            return data
        data += chunk


def has_clock_capability():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("CapEff:"):
                return bool(int(line.split()[1], 16) >> CAP_SYS_TIME & 1)
    return False


def without_clock_right(command):
    """The command, run so that it cannot set the clock; None when that
    cannot be arranged."""
    if not has_clock_capability():
        return command
    setpriv = shutil.which("setpriv")
    if not setpriv:
        return None
    probe = subprocess.run([setpriv, "--bounding-set", "-sys_time", "--", "grep", "^CapEff:", "/proc/self/status"],
                           capture_output=True, text=True)
    if probe.returncode != 0 or int(probe.stdout.split()[1], 16) >> CAP_SYS_TIME & 1:
        return None
    return [setpriv, "--bounding-set", "-sys_time", "--"] + command


def bring_loopback_up():
    SIOCGIFFLAGS, SIOCSIFFLAGS, IFF_UP = 0x8913, 0x8914, 0x1
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        request = struct.pack("16sH", b"lo", 0)
        flags = struct.unpack("16sH", fcntl.ioctl(s, SIOCGIFFLAGS, request)[:18])[1]
        fcntl.ioctl(s, SIOCSIFFLAGS, struct.pack("16sH", b"lo", flags | IFF_UP))


def enter_own_namespace():
    """Runs this driver again in a network namespace of its own (only the
    loopback interface, so port 123 is ours and nothing else is reached)."""
    if os.environ.get(INSIDE_NAMESPACE):
        bring_loopback_up()
        return
    unshare = shutil.which("unshare")
    if not unshare:
        skip("no unshare program to make a network namespace for the SNTP responder")
    check = subprocess.run([unshare, "--net", "--", "true"], capture_output=True)
    if check.returncode != 0:
        skip("no network namespace can be made here for the SNTP responder")
    env = dict(os.environ, **{INSIDE_NAMESPACE: "1"})
    result = subprocess.run([unshare, "--net", "--", sys.executable] + sys.argv, env=env)
    sys.exit(result.returncode)


def pascal_string(text):
    return "'" + text.replace("'", "''") + "'"


def compare(label, expected_file, actual):
    expected = ""
    if os.path.exists(expected_file):
        with open(expected_file, encoding="utf-8", errors="replace", newline="") as f:
            expected = f.read()
    if expected == actual:
        return True
    print("--- %s differs" % label)
    sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                               expected_file, "actual"))
    return False


def main():
    pasrun, script = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    base = script[:-len(".pas")]
    needs, cert_env, tty = directives(script)

    if "icmp" in needs and not servers.icmp_socket_available():
        skip("no ICMP socket can be opened (neither a datagram one, see net.ipv4.ping_group_range, nor a raw one)")
    if "sntp" in needs:
        enter_own_namespace()
    command = without_clock_right([pasrun, os.path.basename(script)])
    if command is None:
        if "sntp" in needs:
            skip("the program cannot be run without the right to set the clock (no setpriv)")
        command = [pasrun, os.path.basename(script)]

    work = tempfile.mkdtemp(prefix="pasrun-net-")
    running = []
    try:
        constants = {"WorkDir": work + "/", "ClosedPort": str(servers.free_port())}
        env = dict(os.environ, PASRUN_CONSOLE="1", LC_ALL="C", LANG="C")
        for name in ("SSL_CERT_FILE", "CURL_CA_BUNDLE", "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                     "ftp_proxy", "all_proxy", "ALL_PROXY"):
            env.pop(name, None)
        if "http" in needs:
            site = servers.HttpServer()
            running.append(site)
            constants["HttpBase"] = "http://127.0.0.1:%d" % site.port
        if "https" in needs or cert_env:
            cert, key = servers.make_certificate(work)
            secure = servers.HttpServer(cert, key)
            running.append(secure)
            constants["HttpsBase"] = "https://localhost:%d" % secure.port
            constants["HttpsByAddress"] = "https://127.0.0.1:%d" % secure.port
            for name in cert_env:
                env[name] = cert
        if "ftp" in needs:
            ftp = servers.FtpServer(work)
            running.append(ftp)
            constants["FtpPort"] = str(ftp.port)
        if "sntp" in needs:
            running.append(servers.SntpResponder("127.0.0.1", 123))
            running.append(servers.SntpResponder("127.0.0.2", 123, answer=False))

        with open(os.path.join(work, "network_test.inc"), "w") as f:
            f.write("const\n")
            for name, value in constants.items():
                f.write("  %s = %s;\n" % (name, pascal_string(value)))
        shutil.copy(script, work)
        try:
            if tty:
                returncode, stdout, stderr = run_with_terminal_stderr(command, work, env)
            else:
                result = subprocess.run(command, cwd=work, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                        timeout=240)
                returncode = result.returncode
                stdout = result.stdout.decode("utf-8", "replace")
                stderr = result.stderr.decode("utf-8", "replace")
        except subprocess.TimeoutExpired:
            print("--- the script did not end within 240 seconds")
            return 1
        ok = compare("standard output", base + ".out", stdout)
        ok = compare("standard error", base + ".err", stderr) and ok
        expected_status = 0
        if os.path.exists(base + ".status"):
            with open(base + ".status") as f:
                expected_status = int(f.read().strip())
        if returncode != expected_status:
            print("--- exit status %d, expected %d" % (returncode, expected_status))
            ok = False
        if not ok:
            print("--- standard error was:\n" + stderr)
        return 0 if ok else 1
    finally:
        for server in running:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
