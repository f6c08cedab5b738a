#!/usr/bin/env bash
# The built program end to end: when no hosts entry or name server knows the computer's own name,
# the LAN address is the first IPv4 address of an interface that is up, and no message is shown.
# Runs in private UTS, network and mount namespaces: its own host name, hosts file, resolver
# configuration and a link of its own with a known address, so the rest of the machine is
# untouched and the result does not depend on the machine's network.
set -euo pipefail
program=$1
skip() { echo "skipped: $1"; exit 77; }
command -v unshare >/dev/null && command -v ip >/dev/null || skip "needs unshare and ip"
source "$(dirname "$0")/../support/namespaces.sh"
expected=192.0.2.$((RANDOM % 200 + 20))  # documentation range, on the namespace's own link
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '127.0.0.1 localhost\n' > "$dir/hosts"
printf 'nameserver 127.0.0.1\noptions timeout:1 attempts:1\n' > "$dir/resolv.conf"
mkdir "$dir/out" "$dir/config"

status=0
in_private_namespaces uts net mount -- bash -euo pipefail -c '
  mount --bind "$1/hosts" /etc/hosts
  mount --bind "$1/resolv.conf" /etc/resolv.conf
  hostname profiler-name-nobody-knows
  ip link add v0 type veth peer name v1
  ip addr add "$4/24" dev v0
  ip link set v0 up
  ip link set v1 up
  if getent hosts profiler-name-nobody-knows >/dev/null; then echo "the name resolves"; exit 1; fi
  # Nothing listens on loopback here: the public-IP page is refused at once.
  XDG_CONFIG_HOME="$1/config" PROFILER_PUBLIC_IP_HOST="127.0.0.1:9" \
    "$2" --report --name Jane --problem Crashes --output-dir "$1/out" \
    > "$1/path" 2> "$1/messages"
' unshare-test "$dir" "$program" unused "$expected" || status=$?
[ "$status" = 77 ] && exit 77
[ "$status" = 0 ] || { cat "$dir/messages" 2>/dev/null; exit 1; }

report=$(cat "$dir/path")
line=$(grep -a '^LAN IP Address:' "$report" | tr -d '\r')
[ "$line" = "LAN IP Address:	$expected" ] || { echo "got '$line', expected $expected"; exit 1; }
if grep -q "Unable to successfully get Host Name" "$dir/messages"; then
  echo "a message was shown:"; cat "$dir/messages"; exit 1
fi
echo "LAN address from the interfaces: $expected"
