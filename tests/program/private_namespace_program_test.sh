#!/usr/bin/env bash
# "Hide personal details" end to end, as a hostile tester would try it: the real headless program
# runs with --private as throwaway unprivileged accounts with distinctive names, in private UTS,
# network and mount namespaces, with a distinctive host name and domain, a LAN address (IPv4 and
# IPv6) and a public-IP page of its own. The environment, stored settings, a running program's
# name, the home folders (one a link to a folder elsewhere, one known from the account database
# only) and the account's full name all hold identifiers. No artefact (the report, its JSON,
# standard output, standard error with --verbose, what the mail program was handed) may hold one,
# in any case and in any spelling of an address, and the JSON has every section and label of the
# same report written without --private.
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
# The account database's full name, with the office and telephone fields after it.
given="Zelda" family="Quorb$(random 6)"
full_name="$given $family"
# Longer than the 15 bytes a program name keeps; the full name the hosts file gives it adds a
# domain of its own.
host="zorkhost-$(random 5)-quartermaster"
domain="corp$(random 4).example"
fqdn="$host.$domain"
lan=192.0.2.$((RANDOM % 200 + 20))          # documentation range, on a link of our own
wan=198.51.100.$((RANDOM % 200 + 20))
# An IPv6 address of the documentation range on the same link, and the spellings that name it.
group=$(python3 -c "import secrets; print('%x' % (secrets.randbelow(0xefff) + 0x1000))")
lan6="2001:db8:$group::beef"
lan6_forms=("$lan6" "2001:db8:$group:0:0:0:0:beef" "2001:0db8:$group:0000::beef"
            "2001:db8:$group:0:0:0:0.0.190.239")
# A second account, without HOME, whose home the account database alone names, outside /home.
other="zq$(random 6)"

dir=$(mktemp -d /tmp/private-namespace.XXXXXX)
chmod 755 "$dir"
# The first account's home is a link to a folder elsewhere, as a moved home often is.
home="$dir/home/$account"
real_home="$dir/data/u$(random 6)"
other_home="$dir/srv/people/v$(random 6)"
cleanup() {
  remove_throwaway_account "$account"
  remove_throwaway_account "$other"
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "private namespace: $*"; exit 1; }

mkdir -p "$real_home" "$dir/home" "$other_home"
ln -s "$real_home" "$home"
status=0
throwaway_account "$account" "$home" "$full_name,Room 42,555-0142,," || status=$?
[ "$status" = 0 ] || exit "$status"
throwaway_account "$other" "$other_home" || status=$?
[ "$status" = 0 ] || exit "$status"
mkdir -p "$home/.config" "$home/tmp" "$home/bin" "$other_home/.config" "$other_home/bin" \
  "$dir/out" "$dir/plain" "$dir/bin" "$dir/mailfails"
chown -R "$account:" "$real_home" "$dir/out" "$dir/plain"
chown -R "$other:" "$other_home"
# Each account runs its own copy in its home: the build folder may be in a folder only its owner
# can enter, and a report written beside the program lands in the home.
cp "$program" "$home/bin/computer-profiler"
cp "$program" "$other_home/bin/computer-profiler"
program="$home/bin/computer-profiler"

# The companion product's settings name the user, the host (in capitals), the home folder and the
# public address, which the run learns only later.
host_upper=$(printf '%s' "$host" | tr 'a-z' 'A-Z')
lan6_upper=$(printf '%s' "${lan6_forms[1]}" | tr 'a-z' 'A-Z')
cat >"$home/.config/Quellar II.ini" <<INI
[Settings]
SoundCardName=Speakers
LastUser=$account
Peer=$host_upper
Box=$host
Intranet=http://$fqdn/wiki
Mail=tester@$domain
Projects=$home/projects
Data=$real_home/projects
Owner=$full_name
Signed=${family,,}
Server=$wan:8000
Peer6=${lan6_forms[0]}
Peer6Long=${lan6_forms[1]}
Peer6Zeros=${lan6_forms[2]}
Peer6Dotted=${lan6_forms[3]}
Peer6Port=[$lan6_upper]:443
INI
chown "$account:" "$home/.config/Quellar II.ini"
cat >"$other_home/.config/Quellar II.ini" <<INI
[Settings]
SoundCardName=Speakers
Projects=$other_home/projects
INI
chown -R "$other:" "$other_home/.config"

# A stand-in mail program that writes down everything it is handed.
cat >"$dir/bin/xdg-email" <<'SH'
#!/bin/sh
for argument in "$@"; do printf '%s\n' "$argument"; done >>"$MAIL_RECORD"
SH
chmod 755 "$dir/bin/xdg-email"
# One that takes nothing, so that the run tells the user where to find the report.
printf '#!/bin/sh\nexit 1\n' >"$dir/mailfails/xdg-email"
printf '#!/bin/sh\nexit 0\n' >"$dir/mailfails/xdg-open"
chmod 755 "$dir/mailfails/xdg-email" "$dir/mailfails/xdg-open"

# The public-IP page, served inside the namespace.
cp "$(dirname "$0")/../support/public_ip_page.py" "$dir/page.py"

# Inside the namespaces: the host name, a link with the LAN address, the page, a program named
# after the host, then the two runs as the account.
cat >"$dir/inside.sh" <<'SH'
set -euo pipefail
dir=$1 account=$2 host=$3 lan=$4 home=$5 program=$6 wan=$7 fqdn=$8 lan6=$9 other=${10}
other_home=${11}
hostname "$host"
printf '127.0.0.1 localhost\n%s %s %s\n' "$lan" "$fqdn" "$host" >"$dir/hosts"
mount --bind "$dir/hosts" /etc/hosts
ip link set lo up
ip link add v0 type veth peer name v1
ip addr add "$lan/24" dev v0
ip -6 addr add "$lan6/64" dev v0 nodad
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
page_host="127.0.0.1:$(cat "$dir/port")"
as_account() {
  setpriv --reuid="$account" --regid="$account" --init-groups \
    env -i PATH="$dir/bin:/usr/bin:/bin" HOME="$home" USER="$account" LOGNAME="$account" \
    USERNAME="$account" TEMP="$home/tmp" XDG_CONFIG_HOME="$home/.config" LANG=C.UTF-8 \
    PROFILER_PUBLIC_IP_HOST="$page_host" MAIL_RECORD="$dir/mail-record" "$@"
}
as_account "$program" --report --name Tester --problem Crashes --output-dir "$dir/plain" \
  --format json >/dev/null 2>&1
as_account "$program" --report --private --verbose --email --name Tester --problem Crashes \
  --triggers Start --output-dir "$dir/out" --format json >"$dir/stdout" 2>"$dir/stderr"
# Beside the program, in the real folder the link leads to; the mail program takes nothing.
as_account env PATH="$dir/mailfails:/usr/bin:/bin" "$program" --report --private --verbose \
  --email --name Beside --problem Crashes --format json >/dev/null 2>"$dir/beside-stderr" || true
# The second account: no HOME, no user variables; its home is known from the account database.
setpriv --reuid="$other" --regid="$other" --init-groups \
  env -i PATH="$dir/mailfails:/usr/bin:/bin" LANG=C.UTF-8 PROFILER_PUBLIC_IP_HOST="$page_host" \
  "$other_home/bin/computer-profiler" --report --private --verbose --email --name Other \
  --problem Crashes --format json >/dev/null 2>"$dir/other-stderr" || true
SH
touch "$dir/mail-record"
chmod 666 "$dir/mail-record"
unshare --uts --net --mount bash "$dir/inside.sh" "$dir" "$account" "$host" "$lan" "$home" \
  "$program" "$wan" "$fqdn" "$lan6" "$other" "$other_home" ||
  fail "the private runs failed: $(cat "$dir"/*stderr 2>/dev/null)"

report=$(sed -n 1p "$dir/stdout")
json=$(sed -n 2p "$dir/stdout")
[ -s "$report" ] && [ -s "$json" ] || fail "no report and JSON in: $(cat "$dir/stdout")"
[ -s "$dir/mail-record" ] || fail "the mail program was handed nothing"
grep -q "WAN IP Address:	(hidden)" "$report" || fail "the WAN line is not hidden"
grep -q "^Total Processes: " "$report" || fail "the process count is missing"
plain_json=$(ls "$dir"/plain/*.json)
# The reports beside the programs; their paths on standard output are the caller's to use, so
# only the closing text and the log stand for what the user is shown.
beside=("$real_home"/bin/*_Trouble.txt "$real_home"/bin/*_Trouble.json)
elsewhere=("$other_home"/bin/*_Trouble.txt "$other_home"/bin/*_Trouble.json)
[ -s "${beside[0]}" ] && [ -s "${beside[1]}" ] || fail "no report beside the program: $(cat "$dir/beside-stderr")"
[ -s "${elsewhere[0]}" ] && [ -s "${elsewhere[1]}" ] ||
  fail "no report in the account database's home: $(cat "$dir/other-stderr")"
grep -q "attach this file" "$dir/beside-stderr" "$dir/other-stderr" ||
  fail "the e-mail fallback said nothing"

python3 - "$report" "$json" "$dir/stdout" "$dir/stderr" "$dir/mail-record" "${beside[@]}" \
  "$dir/beside-stderr" "${elsewhere[@]}" "$dir/other-stderr" -- "$plain_json" \
  "$account" "$host" "$home" "$lan" "$wan" "$fqdn" "$real_home" "$full_name" "$other" \
  "$other_home" "${lan6_forms[@]}" <<'PY' || fail "an artefact shows an identifier"
import json, os, sys
end = sys.argv.index("--")
paths, plain_json = sys.argv[1:end], sys.argv[end + 1]
account, host, home, lan, wan, fqdn, real_home, full_name, other, other_home = sys.argv[
    end + 2 : end + 12]
lan6_forms = sys.argv[end + 12 :]
domain = fqdn.split(".", 1)[1]
identifiers = {account, host, host[:15], home, lan, wan, fqdn, domain, real_home,
               os.path.basename(real_home), full_name, *full_name.split(), other, other_home,
               os.path.basename(other_home), *lan6_forms}
def forms(value):
    escaped = "".join(c if c.isprintable() else "\\x%02X" % ord(c) for c in value)
    return {value, value.upper(), value.lower(), escaped}
leaks = []
for path in paths:
    text = open(path, encoding="utf-8", errors="replace").read()
    for identifier in identifiers:
        leaks += [f"{form!r} occurs in {path}" for form in forms(identifier) if form in text]
assert not leaks, "\n".join(sorted(leaks))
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
for name in ("LastUser", "Peer", "Box", "Mail", "Owner", "Signed", "Peer6", "Peer6Long",
             "Peer6Zeros", "Peer6Dotted"):
    assert "(hidden)" in settings[name], (name, settings[name])
assert settings["Intranet"] == "http://(hidden)/wiki", settings["Intranet"]
assert settings["Peer6Port"] == "[(hidden)]:443", settings["Peer6Port"]
assert "(hidden)" in masked["Running Processes"]["Processes"], "the host's program is not hidden"
print(f"checked {len(identifiers)} identifiers in {len(paths)} artefacts")
PY
echo "private namespace program: ok"
