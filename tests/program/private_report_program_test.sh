#!/usr/bin/env bash
# "Hide personal details" the hard way: the real headless --report --private on this machine, then
# none of the machine's identifiers, as the system's own tools tell them, may occur in the report.
# The public-IP page is served on loopback with an address of its own, which must not occur either.
# Usage: private_report_program_test.sh PROGRAM
set -euo pipefail
program=$1
dir=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "private report: $*"; exit 1; }
export XDG_CONFIG_HOME="$dir/config"

# The page the WAN address comes from, with an address no machine here has.
wan=198.51.100.173
python3 "$(dirname "$0")/../support/public_ip_page.py" "$dir/port" "$wan" &
server=$!
for _ in $(seq 200); do [ -s "$dir/port" ] && break; sleep 0.05; done
[ -s "$dir/port" ] || fail "the page server did not start"
export PROFILER_PUBLIC_IP_HOST="127.0.0.1:$(cat "$dir/port")"

# Without --private the served address is in the report: the server is really asked.
mkdir "$dir/plain" "$dir/private"
plain=$(timeout 120 "$program" --report --name Tester --problem Crashes --output-dir "$dir/plain")
grep -q "^WAN IP Address:	$wan" "$plain" || fail "the plain report has no WAN address $wan"

report=$(timeout 120 "$program" --report --private --name Tester --problem Crashes \
  --triggers Start --output-dir "$dir/private")
[ -s "$report" ] || fail "no report at '$report'"

# This machine's identifiers, from the system's own tools.
{
  echo "name $(id -un)"
  for option in "" -s -f; do
    # shellcheck disable=SC2086
    name=$(hostname $option 2>/dev/null) && [ -n "$name" ] && echo "name $name"
  done
  ip -o addr show 2>/dev/null | awk '$2 != "lo" {print "address", $4}' | sed 's|/.*||'
  serial=$(cat /sys/class/dmi/id/product_serial 2>/dev/null || true)
  echo "serial $serial"
  echo "address $wan"
} >"$dir/identifiers"

python3 - "$report" "$dir/identifiers" <<'PY' || fail "the report shows an identifier"
import re, sys
data = open(sys.argv[1], "rb").read()
lines = data.split(b"\r\n")
hidden = (b"Hidden:\taccount name, computer name, home folder, LAN address, WAN address, "
          b"BIOS serial number, machine key; names shorter than 3 characters only in their own "
          b"fields")
assert lines[:4] == [b"***** Veldmark Problem Report ******", b"", b"", hidden], lines[:4]
assert lines[4:7] == [b"Name:\tTester", b"Description:\tCrashes", b"Triggers:\tStart"], lines[4:7]
assert b"WAN IP Address:\t(hidden)\r\n" in data, "the WAN line is not hidden"
# What remains is what the machine gave: the typed lines and the fixed "Hidden" line stay as they
# are by design, and the placeholder is no identifier.
rest = b"\r\n".join(lines[7:]).lower().replace(b"(hidden)", b"\x01")
fillers = {"", "0", "none", "not specified", "to be filled by o.e.m.", "default string",
           "system serial number", "not applicable", "n/a", "unknown", "invalid", "oem"}
checked = 0
for entry in open(sys.argv[2], encoding="utf-8", errors="surrogateescape").read().splitlines():
    kind, _, value = entry.partition(" ")
    value = value.strip()
    if kind == "serial" and (value.lower() in fillers or set(value) <= set("0 .-")):
        continue
    if not value:
        continue
    needle = value.lower().encode("utf-8", "surrogateescape")
    if kind == "address":
        # An address counts where it stands whole, not inside a longer number or address.
        v6 = b":" in needle
        digit = rb"[0-9a-f]" if v6 else rb"[0-9]"
        sep = rb"[.:]" if v6 else rb"\."
        pattern = rb"(?<!" + digit + rb")(?<!" + digit + sep + rb")" + re.escape(needle) + \
                  rb"(?!" + digit + rb")(?!" + sep + digit + rb")"
        found = re.search(pattern, rest)
    elif len(value) < 3:
        # A short name is hidden in its own fields only: a word as short is no proof of a leak.
        continue
    else:
        # A name counts where it stands as a whole word.
        word = rb"[0-9a-z\x80-\xff]"
        found = re.search(rb"(?<!" + word + rb")" + re.escape(needle) + rb"(?!" + word + rb")",
                          rest)
    assert not found, f"{kind} {value!r} occurs in the report"
    checked += 1
# The account and the served WAN address at least; the host name when it is 3 characters or more.
assert checked >= 2, f"only {checked} identifiers were checked"
print(f"checked {checked} identifiers")
PY
echo "private report program: ok"
