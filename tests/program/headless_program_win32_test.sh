#!/usr/bin/env bash
# The Windows program under Wine, end to end: the worked example's first lines, byte for byte.
# Usage: headless_program_win32_test.sh PROGRAM.exe EMULATOR [EMULATOR ARGS...]
set -euo pipefail
program=$1
shift
run() { "$@" "$program" "${args[@]}"; }
emulator=("$@")
export LANG=C.UTF-8
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Wine shows the Linux root as drive Z:.
windir="Z:${dir//\//\\}"
source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST

# The date is taken before and after each run: a run across midnight names either day.
dated_run() { before=$(date +%y%m%d); run "${emulator[@]}"; after=$(date +%y%m%d); }
report_of() {  # the report's name after the date -> its Linux path, under the later day if there
  if [ -f "$dir/${after}_$1" ]; then echo "$dir/${after}_$1"; else echo "$dir/${before}_$1"; fi
}

args=(--report --name "Jane Q Doe" --problem Crashes --triggers Start --output-dir "$windir")
before=$(date +%y%m%d)
path=$(run "${emulator[@]}" | tr -d '\r')
after=$(date +%y%m%d)
day=$before
[ "$path" = "$windir\\${after}_Jane_Q_Doe_Trouble.txt" ] && day=$after
expected="$windir\\${day}_Jane_Q_Doe_Trouble.txt"
[ "$path" = "$expected" ] || { echo "printed '$path', expected '$expected'"; exit 1; }
report="$dir/${day}_Jane_Q_Doe_Trouble.txt"
printf '***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tJane Q Doe\r\nDescription:\tCrashes\r\nTriggers:\tStart\r\n\r\n\r\n***** Quellar II Settings ******\r\n\r\n\r\n' > "$dir/expected"
head -c "$(stat -c %s "$dir/expected")" "$report" | cmp - "$dir/expected"

# A name in the ANSI code page stays one byte a letter; one outside it makes a UTF-8 report with a
# byte-order mark, so that nothing typed is lost.
args=(--report --name "Zoë" --problem "Łódź crashes" --output-dir "$windir")
dated_run >/dev/null
report=$(report_of "Zoë_Trouble.txt")
[ -f "$report" ] || { echo "no report for Zoë: $(ls "$dir")"; exit 1; }
[ "$(head -c 3 "$report" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || { echo "no BOM"; exit 1; }
grep -q "Łódź crashes" "$report" || { echo "description lost"; exit 1; }
args=(--report --name "Zoë" --problem "Crashes" --output-dir "$windir")
dated_run >/dev/null
report=$(report_of "Zoë_Trouble.txt")
printf 'Name:\tZo\xeb\r\n' > "$dir/expected-ansi"
grep -q -a -F -f "$dir/expected-ansi" "$report" || { echo "not in the ANSI code page"; exit 1; }

# --format json writes the JSON beside the report, and --read of that report (in the ANSI code
# page) prints the same JSON, byte for byte: its lines end with LF as on Linux.
args=(--report --name "Zoë" --problem "Crashes" --output-dir "$windir" --format json)
dated_run >/dev/null
report=$(report_of "Zoë_Trouble.txt")
json="${report%.txt}.json"
[ -f "$json" ] || { echo "no JSON beside the report: $(ls "$dir")"; exit 1; }
python3 -m json.tool "$json" >/dev/null || { echo "the JSON is not valid"; exit 1; }
grep -q '"Name": "Zo\\u00eb"' "$json" || { echo "the name is not in the JSON"; exit 1; }
args=(--read "Z:${report//\//\\}" --format json)
run "${emulator[@]}" > "$dir/read.json"
cmp "$dir/read.json" "$json" || { echo "--read differs from the JSON"; exit 1; }
if grep -q $'\r' "$dir/read.json"; then echo "--read wrote a CR"; exit 1; fi
# The Windows report's JSON meets the schema, and its details name Windows and the machine.
python3 - "$dir/read.json" "$(dirname "$0")/../../docs/report-json.schema.json" <<'PY' ||
import json, re, sys
import jsonschema
doc, schema = (json.load(open(path)) for path in sys.argv[1:])
errors = [f"{list(e.path)}: {e.message}" for e in jsonschema.Draft202012Validator(schema).iter_errors(doc)]
assert not errors, errors
assert doc["Report Format"] == 2 and doc["Platform"] == "Windows", doc
assert doc["Platform Version"].startswith("Windows"), doc["Platform Version"]
assert doc["Machine Key"] is None or re.fullmatch("[0-9a-f]{64}", doc["Machine Key"]), doc
PY
  { echo "the Windows report's JSON does not meet the schema"; exit 1; }

# A name as long as a file name may be: the report's name leaves room for the JSON beside it.
long=$(printf 'a%.0s' $(seq 300))
args=(--report --name "$long" --problem Crashes --output-dir "$windir" --format json)
mapfile -t paths < <(run "${emulator[@]}" | tr -d '\r')
[ ${#paths[@]} -eq 2 ] || { echo "long name: printed ${#paths[@]} lines: ${paths[*]}"; exit 1; }
for path in "${paths[@]}"; do
  [ -f "$dir/${path##*\\}" ] || { echo "long name: no ${path##*\\}: $(ls "$dir")"; exit 1; }
done

# A reader that goes away early changes no status and is told of nothing: far more lines than a
# pipe holds, and head takes a few bytes. (The emulator hands the program's output on through a
# pipe of its own, so a full disk cannot be shown here.)
mkdir "$dir/many"
for i in $(seq -w 1 200); do cp "$report" "$dir/many/${i}_Trouble.txt"; done
args=(--read "Z:${dir//\//\\}\\many" --format jsonl)
set +e
run "${emulator[@]}" 2>"$dir/err" | head -c 100 >/dev/null
code=${PIPESTATUS[0]}
set -e
[ "$code" -eq 0 ] || { echo "| head: exit $code: $(cat "$dir/err")"; exit 1; }
[ ! -s "$dir/err" ] || { echo "| head: $(cat "$dir/err")"; exit 1; }

# Wrong usage exits 2; a folder that cannot hold the report exits 1 and names the reason.
set +e
args=(--report --name x); run "${emulator[@]}" </dev/null >/dev/null 2>&1; code=$?
[ "$code" -eq 2 ] || { echo "usage: exit $code"; exit 1; }
args=(--report --name x --problem y --output-dir "$windir\\missing")
err=$(run "${emulator[@]}" 2>&1 >/dev/null); code=$?
set -e
[ "$code" -eq 1 ] || { echo "missing folder: exit $code"; exit 1; }
grep -q "could not be created" <<<"$err" || { echo "no reason in: $err"; exit 1; }

args=(--version)
[ "$(run "${emulator[@]}" | tr -d '\r')" = "computer-profiler 1.0.2" ] || { echo "--version"; exit 1; }
echo "headless program under Wine: ok"
