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

args=(--report --name "Jane Q Doe" --problem Crashes --triggers Start --output-dir "$windir")
path=$(run "${emulator[@]}" | tr -d '\r')
expected="$windir\\$(date +%y%m%d)_Jane_Q_Doe_Trouble.txt"
[ "$path" = "$expected" ] || { echo "printed '$path', expected '$expected'"; exit 1; }
report="$dir/$(date +%y%m%d)_Jane_Q_Doe_Trouble.txt"
printf '***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tJane Q Doe\r\nDescription:\tCrashes\r\nTriggers:\tStart\r\n\r\n\r\n***** Quellar II Settings ******\r\n\r\n\r\n' > "$dir/expected"
head -c "$(stat -c %s "$dir/expected")" "$report" | cmp - "$dir/expected"

# A name in the ANSI code page stays one byte a letter; one outside it makes a UTF-8 report with a
# byte-order mark, so that nothing typed is lost.
args=(--report --name "Zoë" --problem "Łódź crashes" --output-dir "$windir")
run "${emulator[@]}" >/dev/null
report="$dir/$(date +%y%m%d)_Zoë_Trouble.txt"
[ -f "$report" ] || { echo "no report for Zoë: $(ls "$dir")"; exit 1; }
[ "$(head -c 3 "$report" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || { echo "no BOM"; exit 1; }
grep -q "Łódź crashes" "$report" || { echo "description lost"; exit 1; }
args=(--report --name "Zoë" --problem "Crashes" --output-dir "$windir")
run "${emulator[@]}" >/dev/null
printf 'Name:\tZo\xeb\r\n' > "$dir/expected-ansi"
grep -q -a -F -f "$dir/expected-ansi" "$report" || { echo "not in the ANSI code page"; exit 1; }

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
