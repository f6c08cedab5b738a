#!/usr/bin/env bash
# The Windows program under Wine: a public-IP host whose name server never answers holds the run
# no longer than the fetch's connect limit (5 s, the name lookup included), as on Linux, and the
# report is written with the failure text. Runs in private network and mount namespaces: a name
# server on the namespace's own loopback swallows every question, and the resolver configuration
# that Wine's C library reads names it.
# Usage: silent_name_server_program_win32_test.sh PROGRAM.exe EMULATOR ARCH PREFIX
set -euo pipefail
program=$1
shift
command -v unshare >/dev/null && command -v python3 >/dev/null ||
  { echo "needs unshare and python3"; exit 1; }
source "$(dirname "$0")/../support/namespaces.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
windir="Z:${dir//\//\\}"

cat >"$dir/silent.py" <<'PY'
import os, socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.53", 53))
open(sys.argv[1] + ".t", "w").write("ready"); os.rename(sys.argv[1] + ".t", sys.argv[1])
while True:
    s.recvfrom(4096)
PY
# Without a bound the resolver alone would wait 3 attempts x 20 s.
printf 'nameserver 127.0.0.53\noptions timeout:20 attempts:3\n' >"$dir/resolv.conf"
printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(hostname)" >"$dir/hosts"
mkdir "$dir/out"
status=0
in_private_namespaces net mount -- bash -euo pipefail -c '
  dir=$1 windir=$2 program=$3
  shift 3
  mount --bind "$dir/hosts" /etc/hosts
  mount --bind "$dir/resolv.conf" /etc/resolv.conf
  python3 "$dir/silent.py" "$dir/ready" &
  server=$!
  trap "kill $server 2>/dev/null || true" EXIT
  for _ in $(seq 400); do [ -s "$dir/ready" ] && break; sleep 0.025; done
  [ -s "$dir/ready" ] || { echo "the silent name server did not start"; exit 1; }
  start=$(date +%s%N)
  PROFILER_PUBLIC_IP_HOST=page.profiler-test.example PROFILER_WINE_TIMEOUT=200 "$@" "$program" \
    --report --name Jane --problem P --output-dir "$windir\\out" --verbose \
    >"$dir/path" 2>"$dir/messages"
  echo $(( ($(date +%s%N) - start) / 1000000 )) >"$dir/elapsed-ms"
' silent-test "$dir" "$windir" "$program" "$@" || status=$?
[ "$status" = 77 ] && exit 77
[ "$status" = 0 ] || { echo "the run failed:"; cat "$dir/messages" 2>/dev/null; exit 1; }
elapsed=$(cat "$dir/elapsed-ms")
report=$(ls "$dir"/out/*_Trouble.txt)
grep -a -q "^WAN IP Address:	Zarvo can't get you wan ip address"$'\r'"\$" "$report" ||
  { echo "the WAN line is not the failure text:"; grep -a "^WAN" "$report"; exit 1; }
grep -q "WAN address: the page was not fetched: \(lookup\|time-out\)" "$dir/messages" ||
  { echo "--verbose does not say the lookup failed:"; cat "$dir/messages"; exit 1; }
# 5 s of connect limit, plus Wine's start and a loaded machine; still below the total limit.
[ "$elapsed" -lt 14000 ] || { echo "the run took $elapsed ms"; exit 1; }
echo "silent name server under Wine: the run ended after $elapsed ms"
