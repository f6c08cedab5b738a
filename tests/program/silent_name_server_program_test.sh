#!/usr/bin/env bash
# The built program end to end: a public-IP host whose name server never answers holds the run
# no longer than the fetch's connect limit (which includes the name lookup), and the report is
# written with the failure text. Runs in a private mount namespace (root only) whose resolver
# configuration names a loopback server that swallows every question.
set -euo pipefail
program=$1
skip() { echo "skipped: $1"; exit 77; }
[ "$(id -u)" = 0 ] || skip "needs root for a private resolver configuration"
command -v unshare >/dev/null && command -v python3 >/dev/null || skip "needs unshare and python3"
dir=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; }
  rm -rf "$dir"
}
trap cleanup EXIT

# A name server on a loopback address of its own that reads every question and never answers.
cat > "$dir/silent.py" <<'PY'
import os, socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.53", 53))
open(sys.argv[1] + ".t", "w").write("ready"); os.rename(sys.argv[1] + ".t", sys.argv[1])
while True:
    s.recvfrom(4096)
PY
python3 "$dir/silent.py" "$dir/ready" &
server_pid=$!
for _ in $(seq 400); do [ -s "$dir/ready" ] && break; sleep 0.025; done
[ -s "$dir/ready" ] || { echo "the silent name server did not start"; exit 1; }

# Without a bound the resolver alone would wait 3 attempts x 20 s.
printf 'nameserver 127.0.0.53\noptions timeout:20 attempts:3\n' > "$dir/resolv.conf"
# The computer's own name resolves from the hosts file, as the LAN address asks for it.
printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(hostname)" > "$dir/hosts"
mkdir "$dir/out" "$dir/config"
start=$(date +%s)
unshare --mount bash -euo pipefail -c '
  mount --bind "$1/hosts" /etc/hosts
  mount --bind "$1/resolv.conf" /etc/resolv.conf
  XDG_CONFIG_HOME="$1/config" PROFILER_PUBLIC_IP_HOST=page.profiler-test.example \
    "$2" --report --name Jane --problem P --output-dir "$1/out" --verbose \
    > "$1/path" 2> "$1/messages"
' silent-test "$dir" "$program" || { echo "the run failed:"; cat "$dir/messages"; exit 1; }
elapsed=$(( $(date +%s) - start ))

report=$(cat "$dir/path")
grep -a -q "^WAN IP Address:	Zarvo can't get you wan ip address"$'\r'"\$" "$report" ||
  { echo "the WAN line is not the failure text:"; grep -a "^WAN" "$report"; exit 1; }
grep -q "WAN address: the page was not fetched: \(lookup\|time-out\)" "$dir/messages" ||
  { echo "--verbose does not say the lookup failed:"; cat "$dir/messages"; exit 1; }
# The connect limit is 5 s and the whole fetch 15 s; 30 s leaves room for a loaded machine and
# is still half of what the resolver alone would take.
[ "$elapsed" -lt 30 ] || { echo "the run took $elapsed s"; exit 1; }
echo "silent name server: the run ended after $elapsed s"
