#!/usr/bin/env bash
# The built program end to end: when no hosts entry or name server knows the computer's own name,
# the LAN address is the first IPv4 address of an interface that is up, and no message is shown.
# Runs in private UTS and mount namespaces (root only): its own host name, hosts file and
# resolver configuration, so the rest of the machine is untouched.
set -euo pipefail
program=$1
skip() { echo "skipped: $1"; exit 77; }
[ "$(id -u)" = 0 ] || skip "needs root for a private host name"
command -v unshare >/dev/null && command -v ip >/dev/null || skip "needs unshare and ip"
expected=$(ip -4 -o addr show up | awk '$2 != "lo" { sub(/\/.*/, "", $4); print $4; exit }')
[ -n "$expected" ] || skip "no interface with an IPv4 address is up"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
source "$(dirname "$0")/../support/refused_port.sh"
printf '127.0.0.1 localhost\n' > "$dir/hosts"
printf 'nameserver 127.0.0.1\noptions timeout:1 attempts:1\n' > "$dir/resolv.conf"
mkdir "$dir/out" "$dir/config"

unshare --uts --mount bash -euo pipefail -c '
  mount --bind "$1/hosts" /etc/hosts
  mount --bind "$1/resolv.conf" /etc/resolv.conf
  hostname profiler-name-nobody-knows
  if getent hosts profiler-name-nobody-knows >/dev/null; then echo "the name resolves"; exit 1; fi
  XDG_CONFIG_HOME="$1/config" PROFILER_PUBLIC_IP_HOST="127.0.0.1:$3" \
    "$2" --report --name Jane --problem Crashes --output-dir "$1/out" \
    > "$1/path" 2> "$1/messages"
' unshare-test "$dir" "$program" "$(refused_port)" || { cat "$dir/messages" 2>/dev/null; exit 1; }

report=$(cat "$dir/path")
line=$(grep -a '^LAN IP Address:' "$report" | tr -d '\r')
[ "$line" = "LAN IP Address:	$expected" ] || { echo "got '$line', expected $expected"; exit 1; }
if grep -q "Unable to successfully get Host Name" "$dir/messages"; then
  echo "a message was shown:"; cat "$dir/messages"; exit 1
fi
echo "LAN address from the interfaces: $expected"
