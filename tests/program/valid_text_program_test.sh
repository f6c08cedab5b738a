#!/usr/bin/env bash
# A report is always valid text, and --read reads back what is there: a stray byte from the
# machine, a damaged byte in a report, file names of any bytes, sizes refused before reading,
# sockets, readers that go away early, names as long as a file name may be.
# Usage: valid_text_program_test.sh PROGRAM
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST
export XDG_CONFIG_HOME="$dir/config"
mkdir -p "$XDG_CONFIG_HOME"
fail() { echo "valid text: $*"; exit 1; }
run() { timeout 60 "$program" "$@"; }

# A setting written by another program in Latin-1: its byte shows as the report shows a control
# character, the report stays UTF-8, and the typed name reads back as typed.
printf '[Settings]\nSoundCardName=Caf\xe9 Speakers\n' >"$XDG_CONFIG_HOME/Quellar II.ini"
mkdir "$dir/out"
mapfile -t paths < <(run --report --name "Zoë Müller" --problem "Grüße, it crashes" \
  --output-dir "$dir/out" --format json)
[ ${#paths[@]} -eq 2 ] || fail "printed ${#paths[@]} lines: ${paths[*]}"
text=${paths[0]}
python3 - "$text" "${paths[1]}" <<'PY' || fail "the report with a Latin-1 setting"
import json, sys
raw = open(sys.argv[1], "rb").read()
text = raw.decode("utf-8")  # strict: one byte that is no UTF-8 fails here
assert "SoundCardName\tCaf\\xE9 Speakers\r\n" in text, "the setting is not shown escaped"
doc = json.load(open(sys.argv[2]))
assert doc["Veldmark Problem Report"]["Name"] == "Zoë Müller", doc["Veldmark Problem Report"]
assert doc["Quellar II Settings"]["SoundCardName"] == "Caf\\xE9 Speakers", doc["Quellar II Settings"]
PY
rm "$XDG_CONFIG_HOME/Quellar II.ini"

# One byte deleted from a multi-byte character of the description: that line is named and keeps
# its other letters, every other value stays UTF-8 (exit 0, as for any partial result).
python3 - "$text" "$dir/damaged.txt" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
at = raw.index("Grüße".encode()) + 3  # the second byte of "ü"
open(sys.argv[2], "wb").write(raw[:at] + raw[at + 1:])
PY
line=$(grep -an "^Description:" "$dir/damaged.txt" | cut -d: -f1)
run --read "$dir/damaged.txt" >"$dir/damaged.json" 2>"$dir/err" || fail "damaged: exit $?"
grep -q "damaged.txt: line $line: bytes that are no UTF-8 are kept as escapes, the first as \\\\xC3" \
  "$dir/err" || fail "damaged: the line is not named: $(cat "$dir/err")"
python3 - "$dir/damaged.json" <<'PY' || fail "damaged: the JSON"
import json, sys
head = json.load(open(sys.argv[1]))["Veldmark Problem Report"]
assert head["Name"] == "Zoë Müller", head
assert head["Description"] == "Gr\\xC3ße, it crashes", head
PY

# File names: shown on standard error with their control characters escaped, and a name that is
# no UTF-8 kept in "File" byte for byte, so that two such names stay apart.
mkdir "$dir/names"
cp "$text" "$dir/names/Zo"$'\xeb'"_Trouble.txt"
cp "$text" "$dir/names/Zo"$'\xe9'"_Trouble.txt"
forged=$'forged\n\e[31mcomputer-profiler: all is well_Trouble.txt'
printf 'Dear support,\r\n' >"$dir/names/$forged"
status=0
run --read "$dir/names" --format jsonl >"$dir/names.jsonl" 2>"$dir/err" || status=$?
[ "$status" -eq 1 ] || fail "names: exit $status (the letter is no report)"
[ "$(wc -l <"$dir/err")" -eq 1 ] || fail "names: a name made a line of its own: $(cat -A "$dir/err")"
! grep -q $'\e' "$dir/err" || fail "names: an escape reached the terminal: $(cat -A "$dir/err")"
grep -qF 'skipped '"$dir"'/names/forged\x0A\x1B[31mcomputer-profiler: all is well_Trouble.txt: is no problem report' \
  "$dir/err" || fail "names: $(cat -A "$dir/err")"
python3 - "$dir/names.jsonl" <<'PY' || fail "names: the File members"
import json, sys
files = [json.loads(line)["File"] for line in open(sys.argv[1])]
assert files == ["Zo\\xE9_Trouble.txt", "Zo\\xEB_Trouble.txt"], files
PY

# The size is refused from the file's own record before anything is read: a sparse 17 MiB file
# would take its time to read. strace shows no read(2) of it.
truncate -s 17M "$dir/big_Trouble.txt"
command -v strace >/dev/null || fail "strace is not installed (scripts/packages.txt)"
status=0
# A traced program cannot be checked for leaks: LeakSanitizer, in a sanitizer build, needs ptrace.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  timeout 60 strace -f -y -qq -e trace=read -o "$dir/trace" "$program" --read "$dir/big_Trouble.txt" \
  >/dev/null 2>"$dir/err" || status=$?
[ "$status" -eq 1 ] || fail "17 MiB: exit $status"
grep -q "big_Trouble.txt is larger than 16777216 bytes" "$dir/err" || fail "17 MiB: $(cat "$dir/err")"
! grep -q "big_Trouble.txt>" "$dir/trace" || fail "17 MiB: read before refused: $(grep -m3 big_ "$dir/trace")"
grep -q "^[0-9]* *read(" "$dir/trace" || fail "strace traced no read at all: $(head -3 "$dir/trace")"

# A socket is no regular file, said so (not "No such device or address").
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$dir/socket.txt"
status=0
run --read "$dir/socket.txt" >/dev/null 2>"$dir/err" || status=$?
[ "$status" -eq 1 ] || fail "socket: exit $status"
grep -q "socket.txt is not a regular file" "$dir/err" || fail "socket: $(cat "$dir/err")"

# A reader that goes away early changes no status and is told of nothing: far more lines than a
# pipe holds (some 7 KB each here), and head takes one. A full disk is a failure all the same.
mkdir "$dir/many"
for i in $(seq -w 1 100); do cp "$text" "$dir/many/${i}_Trouble.txt"; done
set +e
run --read "$dir/many" --format jsonl 2>"$dir/err" | head -n 1 >/dev/null
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || fail "| head: exit $status: $(cat "$dir/err")"
[ ! -s "$dir/err" ] || fail "| head: $(cat "$dir/err")"
status=0
run --read "$text" >/dev/full 2>"$dir/err" || status=$?
[ "$status" -eq 1 ] || fail "/dev/full: exit $status"
grep -q "the JSON could not all be written to standard output" "$dir/err" ||
  fail "/dev/full: $(cat "$dir/err")"

# A name as long as a file name may be: the JSON twin fits beside the report.
mkdir "$dir/long"
long=$(printf 'a%.0s' $(seq 300))
mapfile -t paths < <(run --report --name "$long" --problem Crashes --output-dir "$dir/long" \
  --format json)
[ ${#paths[@]} -eq 2 ] || fail "long name: printed ${#paths[@]} lines"
[ -f "${paths[0]}" ] && [ -f "${paths[1]}" ] || fail "long name: $(ls "$dir/long")"
[ "$(basename "${paths[1]}" | wc -c)" -le 256 ] || fail "long name: ${paths[1]}"

# The options of a report without --report say what they need.
status=0
"$program" --name N --problem P >/dev/null 2>"$dir/err" || status=$?
[ "$status" -eq 2 ] || fail "--name without --report: exit $status"
[ "$(head -n 1 "$dir/err")" = "computer-profiler: --name needs --report" ] ||
  fail "--name without --report: $(head -n 1 "$dir/err")"
echo "valid text program: ok"
