#!/usr/bin/env bash
# The JSON report end to end: --format json beside a fresh report, --read of it and of a captured
# report, and texts that are damaged, binary, far too large or no regular file.
# Usage: report_json_program_test.sh PROGRAM REPORT_FIXTURES
set -euo pipefail
program=$1
fixtures=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config"
source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST
fail() { echo "report json: $*"; exit 1; }
# No run may hang or crash, whatever it is given.
run() { timeout 60 "$program" "$@"; }

# A fresh run: the text report's path, then the JSON's beside it.
mapfile -t paths < <(run --report --name "Jane Q Doe" --problem $'Crashes\non start' --triggers Start \
  --output-dir "$dir" --format json)
[ ${#paths[@]} -eq 2 ] || fail "printed ${#paths[@]} lines: ${paths[*]}"
text=${paths[0]}
json=${paths[1]}
[ "$json" = "${text%.txt}.json" ] || fail "JSON at $json beside $text"
[[ "$text" == "$dir"/??????_Jane_Q_Doe_Trouble.txt ]] || fail "text report at $text"
python3 -m json.tool "$json" >/dev/null || fail "not valid JSON"
run --read "$text" --format json >"$dir/read.json"
cmp "$dir/read.json" "$json" || fail "--read of the text report differs from --format json"

# The sections are the text report's banners, in order; values are typed.
python3 - "$text" "$json" <<'PY' || fail "the JSON does not match the text report"
import json, re, sys
text = open(sys.argv[1], encoding="utf-8", newline="").read()
doc = json.load(open(sys.argv[2]))
banners = re.findall(r"^\*\*\*\*\* (.*) \*\*\*\*\*\*\r$", text, re.M)
# The details' members first, then the sections (null where the report has none); the details'
# own banner is no section of the document.
details = ["Report Format", "Program", "Release", "Platform", "Platform Version", "Written",
           "Machine Key"]
assert list(doc)[:len(details)] == details, list(doc)
assert doc["Report Format"] == 2 and re.fullmatch(r"[0-9a-f]{64}", doc["Machine Key"]), doc
assert banners[-1] == "Report Details", banners
sections = list(doc)[len(details):]
assert [name for name in sections if name in banners] == banners[:-1], (sections, banners)
assert all(doc[name] is None for name in sections if name not in banners), doc
head = doc["Veldmark Problem Report"]
assert head == {"Name": "Jane Q Doe", "Description": "Crashes\non start", "Triggers": "Start"}, head
processes = doc["Running Processes"]
assert type(processes["Total Processes"]) is int, processes
# Windows counts its idle process among the names but not in the total.
assert len(processes["Processes"]) - processes["Total Processes"] in (0, 1), processes
cpus = doc["System Info"]["Number of Processors"]
assert type(cpus) is int and cpus >= 1, cpus
PY

# A report with personal details hidden reads back the same, its "Hidden" line a typed array.
mkdir "$dir/private"
mapfile -t paths < <(run --report --private --name "Jane Q Doe" --problem Crashes \
  --output-dir "$dir/private" --format json)
[ ${#paths[@]} -eq 2 ] || fail "--private printed ${#paths[@]} lines: ${paths[*]}"
run --read "${paths[0]}" --format json | cmp - "${paths[1]}" ||
  fail "--read of a private report differs from its --format json"
python3 - "${paths[1]}" <<'PY' || fail "the private report's JSON has no Hidden kinds"
import json, sys
head = json.load(open(sys.argv[1]))["Veldmark Problem Report"]
assert list(head)[:3] == ["Hidden", "Hidden Note", "Name"], head
assert head["Hidden"] == ["account name", "computer name", "home folder", "LAN address",
                          "WAN address", "BIOS serial number", "machine key"], head
assert head["Hidden Note"] == "names shorter than 3 characters only in their own fields", head
PY

# A captured report of another machine, in its ANSI code page, gives the reviewed JSON.
run --read "$fixtures/windows_xp_report.txt" | cmp - "$fixtures/windows_xp_report.json" ||
  fail "the captured report's JSON changed"

# Damaged texts: an error naming the line (exit 1), or a partial result saying what it skipped.
expect() {  # expect STATUS STDERR-PATTERN ARGS...
  local want=$1 pattern=$2 status=0
  shift 2
  run "$@" >"$dir/out" 2>"$dir/err" || status=$?
  [ "$status" -eq "$want" ] || fail "$* exited $status, wanted $want: $(cat "$dir/err")"
  grep -q -- "$pattern" "$dir/err" || fail "$*: no '$pattern' in: $(cat "$dir/err")"
}
{ printf 'Dear support,\r\n'; cat "$text"; } >"$dir/letter.txt"
expect 1 "is no problem report: line 1: " --read "$dir/letter.txt"
{ head -c "$(($(stat -c %s "$text") / 2))" "$text"; printf 'x'; } >"$dir/truncated.txt"
expect 0 "truncated.txt: line [0-9]*: the text ends inside this line" --read "$dir/truncated.txt"
python3 -m json.tool "$dir/out" >/dev/null || fail "the partial result is not valid JSON"
sed 's/^Total RAM:\t/Total RAM /' "$text" >"$dir/no-tab.txt"
line=$(grep -n '^Total RAM ' "$dir/no-tab.txt" | cut -d: -f1)
expect 0 "no-tab.txt: line $line: no TAB" --read "$dir/no-tab.txt"
head -c 65536 /dev/urandom >"$dir/binary.txt"
status=0
run --read "$dir/binary.txt" >/dev/null 2>&1 || status=$?
[ "$status" -le 1 ] || fail "a binary file: exit $status"
# Past twenty damaged lines, standard error counts the others instead of naming them.
{ cat "$text"; printf 'Status OK\r\n%.0s' $(seq 1000); } >"$dir/many-damaged.txt"
expect 0 "many-damaged.txt: and 980 more lines skipped" --read "$dir/many-damaged.txt"
[ "$(grep -c 'many-damaged.txt: line [0-9]*: no ' "$dir/err")" -eq 20 ] ||
  fail "not twenty damaged lines named: $(head -c 2000 "$dir/err")"
# Only a regular file is read: a named pipe that nothing writes to is refused, never waited on
# (the timeout only keeps a hang from stopping the test).
mkfifo "$dir/pipe.txt"
status=0
timeout 20 "$program" --read "$dir/pipe.txt" >/dev/null 2>"$dir/err" || status=$?
[ "$status" -eq 1 ] || fail "--read of a named pipe exited $status, wanted 1"
grep -q "cannot read .*pipe.txt.*not a regular file" "$dir/err" ||
  fail "--read of a named pipe says: $(cat "$dir/err")"
truncate -s 100M "$dir/huge.txt"
expect 1 "larger than" --read "$dir/huge.txt"
expect 1 "cannot read" --read "$dir/missing.txt"
[ "$(cat "$dir/err")" = "computer-profiler: cannot read $dir/missing.txt: No such file or directory" ] ||
  fail "--read of a missing file says: $(cat "$dir/err")"
expect 2 "--format takes text or json" --read "$text" --format xml
echo "report json program: ok"
