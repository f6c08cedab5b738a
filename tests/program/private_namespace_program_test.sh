#!/usr/bin/env bash
# "Hide personal details" end to end, as a hostile tester would try it: the real headless program
# runs with --private as a throwaway unprivileged account with a distinctive name, in private UTS,
# network and mount namespaces, with a distinctive host name, a LAN address and a public-IP page
# of its own. The environment, a stored setting, a running program's name and the home folder all
# hold identifiers. No artefact (the report, its JSON, standard output, standard error with
# --verbose, what the mail program was handed) may hold one, in any case, and the JSON has every
# section and label of the same report written without --private.
# Usage: private_namespace_program_test.sh PROGRAM
set -euo pipefail
program=$(readlink -f "$1")
skip() { echo "skipped: $1"; exit 77; }
for tool in unshare ip python3; do command -v "$tool" >/dev/null || skip "needs $tool"; done
source "$(dirname "$0")/../support/throwaway_account.sh"

# Names no machine has: lower-case letters drawn at random, so that a leak cannot be a chance.
random() { python3 -c "import secrets, string
print(''.join(secrets.choice(string.ascii_lowercase) for _ in range($1)))"; }
account="zq$(random 6)"
# Longer than the 15 bytes a program name keeps, and a first label that differs from the whole.
host="zorkhost-$(random 5)-quartermaster.$(random 4).example"
first_label=${host%%.*}
lan=192.0.2.$((RANDOM % 200 + 20))          # documentation range, on a link of our own
wan=198.51.100.$((RANDOM % 200 + 20))

dir=$(mktemp -d /tmp/private-namespace.XXXXXX)
chmod 755 "$dir"
home="$dir/home/$account"
cleanup() {
  remove_throwaway_account "$account"
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "private namespace: $*"; exit 1; }

status=0
throwaway_account "$account" "$home" || status=$?
[ "$status" = 0 ] || exit "$status"
mkdir -p "$home/.config" "$home/tmp" "$dir/out" "$dir/plain" "$dir/bin"
chown -R "$account:" "$home" "$dir/out" "$dir/plain"
# The account runs its own copy: the build folder may be in a folder only its owner can enter.
cp "$program" "$dir/bin/computer-profiler"
program="$dir/bin/computer-profiler"

# The companion product's settings name the user, the host (in capitals), the home folder and the
# public address, which the run learns only later.
host_upper=$(printf '%s' "$host" | tr 'a-z' 'A-Z')
cat >"$home/.config/Quellar II.ini" <<INI
[Settings]
SoundCardName=Speakers
LastUser=$account
Peer=$host_upper
Box=$first_label
Projects=$home/projects
Server=$wan:8000
INI
chown "$account:" "$home/.config/Quellar II.ini"

# A stand-in mail program that writes down everything it is handed.
cat >"$dir/bin/xdg-email" <<'SH'
#!/bin/sh
for argument in "$@"; do printf '%s\n' "$argument"; done >>"$MAIL_RECORD"
SH
chmod 755 "$dir/bin/xdg-email"

# The public-IP page, served inside the namespace.
cp "$(dirname "$0")/../support/public_ip_page.py" "$dir/page.py"

# Inside the namespaces: the host name, a link with the LAN address, the page, a program named
# after the host, then the two runs as the account.
cat >"$dir/inside.sh" <<'SH'
set -euo pipefail
dir=$1 account=$2 host=$3 lan=$4 home=$5 program=$6 wan=$7
hostname "$host"
printf '127.0.0.1 localhost\n%s %s\n' "$4" "$host" >"$dir/hosts"
mount --bind "$dir/hosts" /etc/hosts
ip link set lo up
ip link add v0 type veth peer name v1
ip addr add "$lan/24" dev v0
ip link set v0 up
ip link set v1 up
python3 "$dir/page.py" "$dir/port" "$wan" &
page=$!
cp /bin/sleep "$dir/bin/$host"
"$dir/bin/$host" 600 &
sleeper=$!
trap 'kill $page $sleeper 2>/dev/null || true' EXIT
for _ in $(seq 200); do [ -s "$dir/port" ] && break; sleep 0.05; done
[ -s "$dir/port" ] || { echo "the page server did not start"; exit 1; }
as_account() {
  setpriv --reuid="$account" --regid="$account" --init-groups \
    env -i PATH="$dir/bin:/usr/bin:/bin" HOME="$home" USER="$account" LOGNAME="$account" \
    USERNAME="$account" TEMP="$home/tmp" XDG_CONFIG_HOME="$home/.config" LANG=C.UTF-8 \
    PROFILER_PUBLIC_IP_HOST="127.0.0.1:$(cat "$dir/port")" MAIL_RECORD="$dir/mail-record" "$@"
}
as_account "$program" --report --name Tester --problem Crashes --output-dir "$dir/plain" \
  --format json >/dev/null 2>&1
as_account "$program" --report --private --verbose --email --name Tester --problem Crashes \
  --triggers Start --output-dir "$dir/out" --format json >"$dir/stdout" 2>"$dir/stderr"
SH
touch "$dir/mail-record"
chmod 666 "$dir/mail-record"
unshare --uts --net --mount bash "$dir/inside.sh" "$dir" "$account" "$host" "$lan" "$home" \
  "$program" "$wan" || fail "the private run failed: $(cat "$dir/stderr" 2>/dev/null)"

report=$(sed -n 1p "$dir/stdout")
json=$(sed -n 2p "$dir/stdout")
[ -s "$report" ] && [ -s "$json" ] || fail "no report and JSON in: $(cat "$dir/stdout")"
[ -s "$dir/mail-record" ] || fail "the mail program was handed nothing"
grep -q "WAN IP Address:	(hidden)" "$report" || fail "the WAN line is not hidden"
grep -q "^Total Processes: " "$report" || fail "the process count is missing"
plain_json=$(ls "$dir"/plain/*.json)

python3 - "$report" "$json" "$dir/stdout" "$dir/stderr" "$dir/mail-record" "$plain_json" \
  "$account" "$host" "$home" "$lan" "$wan" <<'PY' || fail "an artefact shows an identifier"
import json, sys
paths, plain_json = sys.argv[1:6], sys.argv[6]
account, host, home, lan, wan = sys.argv[7:12]
identifiers = {account, host, host.split(".")[0], host[:15], home, lan, wan}
def forms(value):
    escaped = "".join(c if c.isprintable() else "\\x%02X" % ord(c) for c in value)
    return {value, value.upper(), value.lower(), escaped}
for path in paths:
    text = open(path, encoding="utf-8", errors="replace").read()
    for identifier in identifiers:
        for form in forms(identifier):
            assert form not in text, f"{form!r} occurs in {path}"
masked = json.load(open(sys.argv[2]))
plain = json.load(open(plain_json))
for section, members in plain.items():
    assert section in masked, f"section {section!r} is missing"
    if isinstance(members, dict):
        for label in members:
            assert label in masked[section], f"{section}: label {label!r} is missing"
profile = masked["Computer Profile"]
assert profile["Current Username"] == "(hidden)", profile["Current Username"]
assert profile["Windows Temp Dir"] == "(hidden)/tmp", profile["Windows Temp Dir"]
settings = masked["Quellar II Settings"]
assert settings["Server"] == "(hidden):8000", settings
assert settings["LastUser"] == settings["Peer"] == settings["Box"] == "(hidden)", settings
assert "(hidden)" in masked["Running Processes"]["Processes"], "the host's program is not hidden"
print(f"checked {len(identifiers)} identifiers in {len(paths)} artefacts")
PY
echo "private namespace program: ok"
