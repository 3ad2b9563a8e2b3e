"""Servers on the loopback interface for the network tests: HTTP, HTTPS with a
certificate made for the run, FTP (pyftpdlib) and SNTP responders. Every
server listens on a port the system picks; nothing outside the machine is
contacted."""

import http.server
import logging
import os
import socket
import ssl
import struct
import subprocess
import threading
import time


def free_port():
    """A TCP port nothing listens on (it was free a moment ago)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class _Handler(http.server.BaseHTTPRequestHandler):
    """The test site. /agent answers with what the request carried."""

    def log_message(self, *args):
        pass

    def _answer(self, status, body, headers=()):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def _request_report(self):
        return "method=%s\r\nversion=%s\r\nagent=%s\r\nconnection=%s\r\nlength=%s\r\n" % (
            self.command,
            self.request_version,
            self.headers.get("User-Agent", "(none)"),
            self.headers.get("Connection", "(none)"),
            self.headers.get("Content-Length", "(none)"),
        )

    def _route(self):
        if self.path == "/ok":
            self._answer(200, "hello from the test server\r\n")
        elif self.path == "/agent":
            self._answer(200, self._request_report())
        elif self.path == "/moved":
            self._answer(301, "moved to /ok\r\n", [("Location", "/ok")])
        elif self.path.startswith("/bytes/"):
            self._stream(int(self.path[len("/bytes/"):]))
        elif self.path == "/broken":
            # Announces more than it sends, then closes: the transfer fails midway.
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"y" * 100)
            self.wfile.flush()
            self.close_connection = True
        elif self.path.startswith("/slow/"):
            self._stream(int(self.path[len("/slow/"):]), pause=0.25)
        else:
            self._answer(404, "<html>no such page: %s</html>\r\n" % self.path)

    def _stream(self, size, pause=0.0):
        """size bytes; with a pause, in twelve parts that long apart."""
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        part = max(1, size // 12) if pause else 65536
        left = size
        while left > 0:
            n = min(left, part)
            self.wfile.write(b"x" * n)
            self.wfile.flush()
            left -= n
            if pause and left:
                time.sleep(pause)

    def do_GET(self):
        self._route()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        if length:
            self.rfile.read(length)
        if self.path == "/agent":
            self._answer(200, self._request_report())
        else:
            self._route()


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


class HttpServer:
    """HTTP, or HTTPS when given a certificate and key."""

    def __init__(self, cert=None, key=None):
        self.server = _Server(("127.0.0.1", 0), _Handler)
        if cert:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(cert, key)
            self.server.socket = context.wrap_socket(self.server.socket, server_side=True)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def make_certificate(folder):
    """A self-signed certificate for the name localhost only (not for
    127.0.0.1), made with openssl: (certificate file, key file)."""
    cert = os.path.join(folder, "test-cert.pem")
    key = os.path.join(folder, "test-key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
         "-days", "2", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class FtpServer:
    """pyftpdlib with the user tester/secret (home ftp/user) and anonymous
    read access (home ftp/anonymous). Each login is appended to
    ftp/logins.txt as "user password"."""

    def __init__(self, folder):
        from pyftpdlib.authorizers import DummyAuthorizer
        from pyftpdlib.handlers import FTPHandler
        from pyftpdlib.log import config_logging
        from pyftpdlib.servers import ThreadedFTPServer

        config_logging(level=logging.ERROR)
        root = os.path.join(folder, "ftp")
        self.user_home = os.path.join(root, "user")
        self.anonymous_home = os.path.join(root, "anonymous")
        os.makedirs(os.path.join(self.user_home, "pub"))
        os.makedirs(self.anonymous_home)
        with open(os.path.join(self.user_home, "pub", "hello.txt"), "wb") as f:
            f.write(b"hello by ftp\r\nsecond line\r\n")
        with open(os.path.join(self.user_home, "root.txt"), "wb") as f:
            f.write(b"in the login folder\r\n")
        with open(os.path.join(self.user_home, "binary.bin"), "wb") as f:
            f.write(bytes(range(256)) * 4)
        with open(os.path.join(self.anonymous_home, "welcome.txt"), "wb") as f:
            f.write(b"anonymous welcome\r\n")
        logins = os.path.join(root, "logins.txt")
        open(logins, "wb").close()

        authorizer = DummyAuthorizer()
        authorizer.add_user("tester", "secret", self.user_home, perm="elradfmw")
        authorizer.add_anonymous(self.anonymous_home)

        class Handler(FTPHandler):
            def ftp_PASS(self, line):
                with open(logins, "a") as f:
                    f.write("%s %s\n" % (self.username, line))
                return FTPHandler.ftp_PASS(self, line)

        Handler.authorizer = authorizer
        self.server = ThreadedFTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, kwargs={"timeout": 0.2}, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.close_all()


NTP_EPOCH_OFFSET = 2208988800


class SntpResponder:
    """Answers SNTP requests on address:port with the current time (so the
    clock would not move even if it were set), or stays silent."""

    def __init__(self, address, port, answer=True):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((address, port))
        self.sock.settimeout(0.2)
        self.answer = answer
        self.running = True
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    @staticmethod
    def _timestamp(t):
        seconds = int(t) + NTP_EPOCH_OFFSET
        fraction = int((t - int(t)) * (1 << 32))
        return struct.pack("!II", seconds & 0xFFFFFFFF, fraction)

    def _serve(self):
        while self.running:
            try:
                request, peer = self.sock.recvfrom(512)
            except socket.timeout:
                continue
            except OSError:
                return
            if not self.answer or len(request) < 48:
                continue
            now = time.time()
            # LI 0, version 3, mode 4 (server); stratum 2.
            reply = bytes([0x1C, 2, 6, 0xEC]) + bytes(8) + b"TEST"
            reply += self._timestamp(now)  # reference
            reply += request[40:48]        # originate: the request's transmit time
            reply += self._timestamp(now)  # receive
            reply += self._timestamp(now)  # transmit
            self.sock.sendto(reply, peer)

    def stop(self):
        self.running = False
        self.thread.join()
        self.sock.close()


def icmp_socket_available():
    """True when this process can open an ICMP socket (datagram or raw)."""
    for kind in (socket.SOCK_DGRAM, socket.SOCK_RAW):
        try:
            socket.socket(socket.AF_INET, kind, socket.IPPROTO_ICMP).close()
            return True
        except OSError:
            pass
    return False
