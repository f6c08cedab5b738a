#!/usr/bin/env bash
# The built program end to end: a public-IP host whose name server never answers holds the run
# no longer than the fetch's connect limit (which includes the name lookup), and the report is
# written with the failure text. Runs in private network and mount namespaces: a name server on
# the namespace's own loopback swallows every question, and the resolver configuration names it.
set -euo pipefail
program=$1
skip() { echo "skipped: $1"; exit 77; }
command -v unshare >/dev/null && command -v python3 >/dev/null || skip "needs unshare and python3"
source "$(dirname "$0")/../support/namespaces.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A name server that reads every question and never answers.
cat > "$dir/silent.py" <<'PY'
import os, socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.53", 53))
open(sys.argv[1] + ".t", "w").write("ready"); os.rename(sys.argv[1] + ".t", sys.argv[1])
while True:
    s.recvfrom(4096)
PY

# Without a bound the resolver alone would wait 3 attempts x 20 s.
printf 'nameserver 127.0.0.53\noptions timeout:20 attempts:3\n' > "$dir/resolv.conf"
# The computer's own name resolves from the hosts file, as the LAN address asks for it.
printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(hostname)" > "$dir/hosts"
mkdir "$dir/out" "$dir/config"
status=0
in_private_namespaces net mount -- bash -euo pipefail -c '
  mount --bind "$1/hosts" /etc/hosts
  mount --bind "$1/resolv.conf" /etc/resolv.conf
  python3 "$1/silent.py" "$1/ready" &
  server=$!
  trap "kill $server 2>/dev/null || true" EXIT
  for _ in $(seq 400); do [ -s "$1/ready" ] && break; sleep 0.025; done
  [ -s "$1/ready" ] || { echo "the silent name server did not start"; exit 1; }
  start=$(date +%s%N)
  XDG_CONFIG_HOME="$1/config" PROFILER_PUBLIC_IP_HOST=page.profiler-test.example \
    "$2" --report --name Jane --problem P --output-dir "$1/out" --verbose \
    > "$1/path" 2> "$1/messages"
  echo $(( ($(date +%s%N) - start) / 1000000 )) > "$1/elapsed-ms"
' silent-test "$dir" "$program" || status=$?
[ "$status" = 77 ] && exit 77
[ "$status" = 0 ] || { echo "the run failed:"; cat "$dir/messages" 2>/dev/null; exit 1; }
elapsed=$(cat "$dir/elapsed-ms")

report=$(cat "$dir/path")
grep -a -q "^WAN IP Address:	Zarvo can't get you wan ip address"$'\r'"\$" "$report" ||
  { echo "the WAN line is not the failure text:"; grep -a "^WAN" "$report"; exit 1; }
grep -q "WAN address: the page was not fetched: \(lookup\|time-out\)" "$dir/messages" ||
  { echo "--verbose does not say the lookup failed:"; cat "$dir/messages"; exit 1; }
# The connect limit is 5 s and the whole fetch 15 s: the run must end after the connect limit,
# not the total one. 12 s leaves room for a loaded machine and is still below the total limit.
[ "$elapsed" -ge 4500 ] || { echo "the run ended after $elapsed ms, before the connect limit"; exit 1; }
[ "$elapsed" -lt 12000 ] || { echo "the run took $elapsed ms"; exit 1; }
echo "silent name server: the run ended after $elapsed ms"
