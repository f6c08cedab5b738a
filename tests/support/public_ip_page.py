"""The public-IP page for program tests: serves a page that names ADDRESS the way the real page
does, on 127.0.0.1 and a port the system picks, and writes that port to PORT_FILE (whole, by a
rename) once it accepts connections, and a line to PORT_FILE.requests for each request as it
comes. Other tests import Page to serve it beside servers of their own.

Usage: python3 public_ip_page.py PORT_FILE ADDRESS [DELAY]
  DELAY: seconds each answer waits before it is sent (default 0); requests are served at once,
  each on a thread of its own, so that one run's wait never holds back another's."""

import http.server
import os
import sys
import time


def page_handler(address, delay=0.0, request_log=None):
    body = ("<html><script>var ip = '%s';</script></html>" % address).encode()

    class Page(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if request_log:
                with open(request_log, "a") as log:
                    log.write(self.path + "\n")
            if delay > 0:
                time.sleep(delay)
            try:
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the run that asked has ended meanwhile

        def log_message(self, *args):
            pass

    return Page


def announce(port_file, text):
    with open(port_file + ".t", "w") as out:
        out.write(text)
    os.rename(port_file + ".t", port_file)


if __name__ == "__main__":
    delay = float(sys.argv[3]) if len(sys.argv) > 3 else 0.0
    handler = page_handler(sys.argv[2], delay, sys.argv[1] + ".requests")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    announce(sys.argv[1], str(server.server_address[1]))
    server.serve_forever()
