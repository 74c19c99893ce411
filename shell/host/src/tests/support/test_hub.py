#!/ usr / bin / env python3
"""A stand-in for the hub on the loopback interface, over HTTPS with an authority made for the run.

usage: test_hub.py <folder>

Every path below may also be asked for under /api or /.netlify, the way the page half sends them.

Makes authority.pem (the authority that signed the server's certificate, for localhost and
127.0.0.1) and stranger.pem (an authority that signed nothing) in <folder>, starts serving and then
writes the port to <folder>/port. Paths:
  /echo              what arrived: method, path, header lines, body (base64, null when none)
  /status/<n>        status n, body "status n" (none for 1xx, 204, 304)
  /redirect/<n>      n redirects in a row, then "arrived"
  /redirect-away     a redirect to the same server under the host 127.0.0.1
  /redirect-bare     a redirect status without a location
  /headers           repeated, padded and non-ASCII header values
  /bytes/<n>         n bytes, byte i being i % 251
  /delay/<ms>        answers "after <ms>" once that many milliseconds have passed
  /gzip              a gzip-compressed text when the request accepts gzip
  /count             how many requests came before, this one not counted
"""

import base64
import gzip
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time

PATTERN = bytes(i % 251 for i in range(251 * 4096))


def make_certificates(folder):
    def openssl(*arguments):
        subprocess.run(["openssl", *arguments], cwd=folder, check=True, capture_output=True)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    for name in ("authority", "stranger"):
        openssl("req", "-x509", *ec, "-keyout", f"{name}.key", "-out", f"{name}.pem",
                "-days", "2", "-subj", f"/CN=Kelbo test {name}")
    openssl("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "authority.pem", "-CAkey",
            "authority.key", "-CAcreateserial", "-out", "server.pem", "-days", "2",
            "-extfile", "server.ext")


class Hub(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go out as separate writes; without this the body waits for a delayed ACK.
    disable_nagle_algorithm = True
    count_lock = threading.Lock()
    count = 0

    def log_message(self, *arguments):
        pass

    def __getattr__(self, name):
#Any method, in any letter case, reaches the same handler.
        if name.startswith("do_"):
            return self.handle_any
        raise AttributeError(name)

    def answer(self, status, body=b"", headers=()):
        self.send_response_only(status)
        for name, value in headers:
            self.send_header(name, value)
        if status >= 200 and status not in (204, 304):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def raw_header(self, line):
        self._headers_buffer.append(line + b"\r\n")

    def handle_any(self):
        path = self.path.split("?")[0]
        for prefix in ("/api/", "/.netlify/"):
            if path.startswith(prefix):
                path = path[len(prefix) - 1 :]
        if path != "/count":
            with Hub.count_lock:
                Hub.count += 1
        length = self.headers.get("Content-Length")
        body = self.rfile.read(int(length)) if length is not None else None
        parts = path.strip("/").split("/")
        try:
            self.route(path, parts, body)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True

    def route(self, path, parts, body):
        if path == "/echo":
            seen = {
                "method": self.command,
                "path": self.path,
                "headers": [[n, v] for n, v in self.headers.items()],
                "body": None if body is None else base64.b64encode(body).decode(),
            }
            self.answer(200, json.dumps(seen).encode(), [("Content-Type", "application/json")])
        elif parts[0] == "status":
            status = int(parts[1])
            self.answer(status, f"status {status}".encode() if status not in (204, 304) else b"")
        elif parts[0] == "redirect" and len(parts) == 2:
            left = int(parts[1])
            if left == 0:
                self.answer(200, b"arrived")
            else:
                self.answer(302, b"", [("Location", f"/redirect/{left - 1}")])
        elif path == "/redirect-away":
            port = self.server.server_address[1]
            self.answer(302, b"", [("Location", f"https://127.0.0.1:{port}/echo")])
        elif path == "/redirect-bare":
            self.answer(302, b"no location")
        elif path == "/headers":
            self.send_response_only(200)
            self.send_header("X-Twice", "first")
            self.send_header("x-twice", "second")
            self.send_header("X-Padded", " \t padded value \t ")
            self.send_header("X-Inner-Tab", "a\tb")
            self.raw_header(b"X-Latin: Gr\xfc\xdfe")
            self.raw_header(b"X-Utf8: Gr\xc3\xbc\xc3\x9fe")
            self.raw_header(b"X-Latin-Later: plain")
            self.raw_header(b"X-Latin-Later: Gr\xfc\xdfe")
            self.send_header("Content-Length", "2")
            self.end_headers()
            self.wfile.write(b"ok")
        elif parts[0] == "bytes":
            self.send_bytes(int(parts[1]))
        elif parts[0] == "delay":
            time.sleep(int(parts[1]) / 1000)
            self.answer(200, f"after {parts[1]}".encode())
        elif path == "/gzip":
            text = b"zipped text " * 1000
            if "gzip" in self.headers.get("Accept-Encoding", ""):
                self.answer(200, gzip.compress(text), [("Content-Encoding", "gzip")])
            else:
                self.answer(200, text)
        elif path == "/count":
            self.answer(200, str(Hub.count).encode())
        else:
            self.answer(404, b"no such path")

    def send_bytes(self, length):
        self.send_response_only(200)
        self.send_header("Content-Length", str(length))
        self.end_headers()
        sent = 0
        while sent < length:
            chunk = PATTERN[: min(len(PATTERN), length - sent)]
            self.wfile.write(chunk)
            sent += len(chunk)


def main():
    folder = sys.argv[1]
    make_certificates(folder)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Hub)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(os.path.join(folder, "port.part"), "w") as port:
        port.write(str(server.server_address[1]))
    os.rename(os.path.join(folder, "port.part"), os.path.join(folder, "port"))
    server.serve_forever()


if __name__ == "__main__":
    main()
