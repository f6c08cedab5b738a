#!/usr/bin/env bash
# The public-IP fetch end to end, against servers of its own in private network and mount
# namespaces:
# - a server that accepts the connection and never answers ends the run after the fetch's total
#   limit (15 s), not later;
# - a plain page that redirects to an HTTPS page whose certificate nobody vouches for gives the
#   failure text, and --verbose names the certificate as the reason;
# - the same page is trusted once its certificate is in the system's CA store, as a company adds
#   its own CA: the store is changed inside the mount namespace only, so no test-only setting is
#   needed.
# Usage: fetch_limits_program_test.sh PROGRAM
set -euo pipefail
program=$(readlink -f "$1")
skip() { echo "skipped: $1"; exit 77; }
for tool in unshare openssl python3; do command -v "$tool" >/dev/null || skip "needs $tool"; done
source "$(dirname "$0")/../support/namespaces.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
wan=198.51.100.$((RANDOM % 200 + 20))

# A certificate for localhost that no authority signed.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" \
  -addext "subjectAltName=DNS:localhost" -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null

cp "$(dirname "$0")/../support/public_ip_page.py" "$dir/public_ip_page.py"
cat >"$dir/servers.py" <<PY
import http.server, socket, ssl, sys, threading
from public_ip_page import announce, page_handler
folder = sys.argv[1]
Page = page_handler("$wan")
secure = http.server.HTTPServer(("127.0.0.1", 0), Page)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(folder + "/cert.pem", folder + "/key.pem")
secure.socket = context.wrap_socket(secure.socket, server_side=True)
class Redirect(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(302)
        self.send_header("Location", "https://localhost:%d%s" % (secure.server_address[1], self.path))
        self.send_header("Content-Length", "0")
        self.end_headers()
    def log_message(self, *args): pass
plain = http.server.HTTPServer(("127.0.0.1", 0), Redirect)
# Accepts every connection, reads what comes, and never answers.
silent = socket.socket()
silent.bind(("127.0.0.1", 0))
silent.listen(8)
held = []
def hold():
    while True:
        connection, _ = silent.accept()
        held.append(connection)
for target in (secure.serve_forever, plain.serve_forever, hold):
    threading.Thread(target=target, daemon=True).start()
announce(folder + "/ports", "%d %d\n" % (plain.server_address[1], silent.getsockname()[1]))
threading.Event().wait()
PY

cat >"$dir/inside.sh" <<'SH'
set -euo pipefail
dir=$1 program=$2
python3 "$dir/servers.py" "$dir" &
servers=$!
trap 'kill $servers 2>/dev/null || true' EXIT
for _ in $(seq 400); do [ -s "$dir/ports" ] && break; sleep 0.025; done
[ -s "$dir/ports" ] || { echo "the servers did not start"; exit 1; }
read -r redirecting silent <"$dir/ports"
run() {  # name, public-IP host
  mkdir -p "$dir/$1/config"
  local start
  start=$(date +%s%N)
  XDG_CONFIG_HOME="$dir/$1/config" PROFILER_PUBLIC_IP_HOST=$2 timeout 120 \
    "$program" --report --verbose --name Jane --problem P --output-dir "$dir/$1" \
    >"$dir/$1/path" 2>"$dir/$1/messages"
  echo $(( ($(date +%s%N) - start) / 1000000 )) >"$dir/$1/elapsed-ms"
}
run silent "127.0.0.1:$silent"
run untrusted "127.0.0.1:$redirecting"
# The company's CA joins the system's store, in this mount namespace only.
cat /etc/ssl/certs/ca-certificates.crt "$dir/cert.pem" >"$dir/ca-certificates.crt"
mount --bind "$dir/ca-certificates.crt" /etc/ssl/certs/ca-certificates.crt
run trusted "127.0.0.1:$redirecting"
SH
status=0
in_private_namespaces net mount -- bash "$dir/inside.sh" "$dir" "$program" || status=$?
[ "$status" = 77 ] && exit 77
[ "$status" = 0 ] || { echo "the runs failed"; cat "$dir"/*/messages 2>/dev/null; exit 1; }

wan_line() { grep -a '^WAN IP Address:' "$(cat "$dir/$1/path")" | tr -d '\r'; }
failure="WAN IP Address:	Zarvo can't get you wan ip address"
fail() { echo "fetch limits: $*"; exit 1; }

# The connection that never answers: the total limit of 15 s ends it. 30 s leaves room for a
# loaded machine and is still far below what a longer limit would take.
elapsed=$(cat "$dir/silent/elapsed-ms")
[ "$(wan_line silent)" = "$failure" ] || fail "silent server: $(wan_line silent)"
grep -q "WAN address: the page was not fetched: time-out" "$dir/silent/messages" ||
  fail "silent server: --verbose names no time-out: $(cat "$dir/silent/messages")"
[ "$elapsed" -ge 14000 ] && [ "$elapsed" -lt 30000 ] ||
  fail "silent server: the run took $elapsed ms, not the total limit of 15 s"

# A certificate nobody vouches for is refused, and the log says why.
[ "$(wan_line untrusted)" = "$failure" ] || fail "untrusted page: $(wan_line untrusted)"
grep -q "WAN address: the page was not fetched: .*certificate" "$dir/untrusted/messages" ||
  fail "untrusted page: --verbose names no certificate: $(cat "$dir/untrusted/messages")"

# The same page through the system's store.
[ "$(wan_line trusted)" = "WAN IP Address:	$wan" ] ||
  fail "trusted page: $(wan_line trusted): $(cat "$dir/trusted/messages")"
echo "fetch limits: the silent server ended after $elapsed ms; the HTTPS page was refused, then trusted"
