"""The public-IP page for program tests: serves a page that names ADDRESS the way the real page
does, on 127.0.0.1 and a port the system picks, and writes that port to PORT_FILE (whole, by a
rename) once it accepts connections. Other tests import Page to serve it beside servers of their
own.

Usage: python3 public_ip_page.py PORT_FILE ADDRESS"""

import http.server
import os
import sys


def page_handler(address):
    body = ("<html><script>var ip = '%s';</script></html>" % address).encode()

    class Page(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    return Page


def announce(port_file, text):
    with open(port_file + ".t", "w") as out:
        out.write(text)
    os.rename(port_file + ".t", port_file)


if __name__ == "__main__":
    server = http.server.HTTPServer(("127.0.0.1", 0), page_handler(sys.argv[2]))
    announce(sys.argv[1], str(server.server_address[1]))
    server.serve_forever()
