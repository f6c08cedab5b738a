"""Public-IP pages that a fetch must refuse, on 127.0.0.1 and ports the system picks:
- silent: accepts the connection, reads what comes, and never answers;
- trickle: a page whose body comes one byte a second;
- large: a page of 2 MB, the address in its first line;
- page: the plain page, for comparison.
Every body carries TOKEN, so a copy of it left anywhere on disk can be found. Writes the four ports
(in the order above, on one line) to PORT_FILE once all accept connections.

Usage: python3 hostile_pages.py PORT_FILE ADDRESS TOKEN"""

import http.server
import socket
import sys
import threading
import time

from public_ip_page import announce, page_handler


def body_of(address, token):
    return ("<script>var ip = '%s';</script><!-- %s -->\n" % (address, token)).encode()


def trickle_handler(body):
    class Trickle(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            try:
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.flush()
                for byte in body:
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
                    time.sleep(1)
            except OSError:
                pass  # the client gave up, as it should

        def log_message(self, *args):
            pass

    return Trickle


def large_handler(body):
    filler = b"x" * 65536
    size = 2 * 1000 * 1000

    class Large(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            try:
                self.send_response(200)
                self.send_header("Content-Length", str(size))
                self.end_headers()
                self.wfile.write(body)
                left = size - len(body)
                while left > 0:
                    self.wfile.write(filler[:left])
                    left -= min(left, len(filler))
            except OSError:
                pass

        def log_message(self, *args):
            pass

    return Large


def main():
    port_file, address, token = sys.argv[1:4]
    body = body_of(address, token)
    servers = [
        http.server.ThreadingHTTPServer(("127.0.0.1", 0), trickle_handler(body)),
        http.server.ThreadingHTTPServer(("127.0.0.1", 0), large_handler(body)),
        http.server.ThreadingHTTPServer(("127.0.0.1", 0), page_handler(address + "' " + token)),
    ]
    silent = socket.socket()
    silent.bind(("127.0.0.1", 0))
    silent.listen(8)
    held = []

    def hold():
        while True:
            connection, _ = silent.accept()
            held.append(connection)

    threading.Thread(target=hold, daemon=True).start()
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    ports = [silent.getsockname()[1]] + [server.server_address[1] for server in servers]
    announce(port_file, " ".join(str(port) for port in ports) + "\n")
    threading.Event().wait()


if __name__ == "__main__":
    main()
