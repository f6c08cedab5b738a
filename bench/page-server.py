#!/usr/bin/env python3
"""Serves the public-IP page on 127.0.0.1 for the bench, as a process of its own so that the
timing process does no serving. Prints its port on the first line of standard output, then
answers until it is ended. --delay-ms holds each answer back, to stand for a real network.

    bench/page-server.py [--delay-ms N]
"""
import argparse
import http.server
import sys
import time

PAGE_PATH = "/resources/tools/getpublicip.shtml"
BODY = b"<html><script>var ip = '203.0.113.7';</script></html>"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--delay-ms", type=float, default=0.0)
    args = parser.parse_args()
    delay = args.delay_ms / 1000.0

    class PublicIpPage(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_GET(self):
            if delay > 0:
                time.sleep(delay)
            self.send_response(200 if self.path == PAGE_PATH else 404)
            self.send_header("Content-Length", str(len(BODY)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(BODY)
            self.close_connection = True

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PublicIpPage)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
