#!/usr/bin/env bash
# The built program end to end: a running program whose file name holds line breaks and terminal
# controls, and a public-IP page whose address holds line breaks, show in the report escaped and
# make no line of their own; a typed name's line break becomes a blank.
set -euo pipefail
program=$1
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }
dir=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/bin" "$dir/out" "$dir/config" "$dir/run"
export XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/run"  # no stored settings, no sound server
unset http_proxy HTTP_PROXY PULSE_SERVER

# Two programs named to forge lines: copies of sleep, run from a private folder.
forged=$'evil\r\n\r\n***** BIOS ******\r\n\r\nManufacturer = Fake Corp'
belled=$'bell\a\e[2J'
for name in "$forged" "$belled"; do
  cp /bin/sleep "$dir/bin/$name"
  "$dir/bin/$name" 300 &
  pids+=($!)
done

# The public-IP page, on a free loopback port.
cat > "$dir/page.py" <<'PY'
import http.server, sys
class Page(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"<script>var ip = '1.2.3.4\r\n\r\n***** BIOS ******';</script>"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Page)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
server.serve_forever()
PY
python3 "$dir/page.py" "$dir/port" &
pids+=($!)
for _ in $(seq 400); do [ -s "$dir/port" ] && break; sleep 0.025; done
[ -s "$dir/port" ] || { echo "the page server did not start"; exit 1; }
export PROFILER_PUBLIC_IP_HOST="127.0.0.1:$(cat "$dir/port")"

# The forged programs are running before the report is made.
for pid in "${pids[@]:0:2}"; do
  started=
  for _ in $(seq 400); do
    [[ "$(readlink "/proc/$pid/exe" 2>/dev/null || true)" == "$dir/bin/"* ]] && { started=1; break; }
    sleep 0.025
  done
  [ -n "$started" ] || { echo "a forged program did not start"; exit 1; }
done

report=$("$program" --report --name $'Jane\nDoe' --problem Crashes --output-dir "$dir/out")
[ -f "$report" ] || { echo "no report at '$report'"; exit 1; }

python3 - "$report" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b"\r\n")
errors = []
def need(line):
    if lines.count(line) != 1:
        errors.append("expected once: %r" % line)
need(b"***** BIOS ******")
need(b"Name:\tJane Doe")
need(b"evil\\x0D\\x0A\\x0D\\x0A***** BIOS ******\\x0D\\x0A\\x0D\\x0AManufacturer = Fake Corp")
need(b"bell\\x07\\x1B[2J")
need(b"WAN IP Address:\t1.2.3.4\\x0D\\x0A\\x0D\\x0A***** BIOS ******")
for line in lines:
    if line.startswith(b"Manufacturer = "):
        errors.append("forged line: %r" % line)
    if any((b < 0x20 and b != 0x09) or b == 0x7F for b in line):
        errors.append("control character in line: %r" % line)
if errors:
    print("\n".join(errors))
    sys.exit(1)
PY
echo "forged values program: ok"
