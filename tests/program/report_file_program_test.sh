#!/usr/bin/env bash
# The report on disk, end to end: written whole or not at all, whatever stands at its name, however
# the run ends, and readable by its owner only.
set -uo pipefail
program=$1
dir=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$dir/config"
# Local noon in a zone of our own: the report's date cannot change while the test runs.
utc_hour=$(date -u +%H)
export TZ="ZZZ$((10#$utc_hour - 12))"
# Nothing listens there: the public-IP fetch fails at once, with no name lookup.
source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port) || exit 1
export PROFILER_PUBLIC_IP_HOST
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs a report into folder $1 with problem text $2; prints the exit status.
report() {
  local folder=$1 problem=$2
  shift 2
  "$program" --report --name "Jane" --problem "$problem" --output-dir "$folder" "$@" \
    >/dev/null 2>"$dir/stderr"
  echo $?
}
# True when file $1 holds one whole report whose description is $2.
whole_report() {
  local file=$1 problem=$2
  [ -f "$file" ] && [ ! -L "$file" ] &&
    [ "$(grep -c -a '^\*\*\*\*\* Veldmark Problem Report \*\*\*\*\*\*' "$file")" -eq 1 ] &&
    [ "$(grep -c -a '^\*\*\*\*\* BIOS \*\*\*\*\*\*' "$file")" -eq 1 ] &&
    grep -q -a "^Description:	$problem"$'\r'"\$" "$file"
}
no_temporary_files() { ! compgen -G "$1/.computer-profiler-report-*" >/dev/null; }
name="$(date +%y%m%d)_Jane_Trouble.txt"

# ---- What stands at the report's name is replaced, never followed or opened ------------------
for kind in file link dangling-link pipe; do
  folder="$dir/at-name-$kind"
  mkdir -p "$folder"
  echo "someone else's file" >"$dir/victim-$kind"
  case $kind in
    file) echo "an earlier report" >"$folder/$name" ;;
    link) ln -s "$dir/victim-$kind" "$folder/$name" ;;
    dangling-link) ln -s "$dir/created-through-link-$kind" "$folder/$name" ;;
    pipe) mkfifo "$folder/$name" ;;
  esac
  timeout 60 "$program" --report --name Jane --problem "P-$kind" --output-dir "$folder" >/dev/null 2>&1
  code=$?
  [ "$code" = 0 ] || fail "$kind at the name: exit $code"
  whole_report "$folder/$name" "P-$kind" || fail "$kind at the name: not a whole report"
  [ "$(cat "$dir/victim-$kind")" = "someone else's file" ] || fail "$kind: the link's target changed"
  [ ! -e "$dir/created-through-link-$kind" ] || fail "$kind: a file was created through the link"
  [ "$(stat -c %a "$folder/$name")" = 600 ] || fail "$kind: mode $(stat -c %a "$folder/$name")"
  no_temporary_files "$folder" || fail "$kind: a temporary file was left"
done

# ---- Two runs at once: each leaves a whole report, the last one wins -------------------------
folder="$dir/together"
mkdir -p "$folder"
for try in $(seq 1 15); do
  report "$folder" "first-$try" >"$dir/code-a" &
  a=$!
  report "$folder" "second-$try" >"$dir/code-b" &
  b=$!
  wait "$a" "$b"
  [ "$(cat "$dir/code-a")$(cat "$dir/code-b")" = 00 ] || fail "together $try: exits $(cat "$dir/code-a") $(cat "$dir/code-b")"
  whole_report "$folder/$name" "first-$try" || whole_report "$folder/$name" "second-$try" ||
    fail "together $try: the report is not one whole report"
done
no_temporary_files "$folder" || fail "together: a temporary file was left"

# ---- A failed write leaves an earlier report as it was ----------------------------------------
folder="$dir/full"
mkdir -p "$folder"
printf 'an earlier good report\r\n' >"$folder/$name"
# A file-size limit stands for a full disk: the write fails (SIGXFSZ ignored, so EFBIG).
code=$(trap '' XFSZ; ulimit -f 1; report "$folder" "too big")
[ "$code" = 1 ] || fail "full disk: exit $code"
grep -q "too large" "$dir/stderr" || fail "full disk: no reason in $(cat "$dir/stderr")"
[ "$(cat "$folder/$name")" = $'an earlier good report\r' ] || fail "full disk: the earlier report changed"
no_temporary_files "$folder" || fail "full disk: a temporary file was left"

# ---- A run ended by a signal during the public-IP fetch leaves an earlier report as it was ----
# A page server that starts an answer and never finishes it holds the run in the fetch.
port_file="$dir/port"
python3 - "$port_file" <<'PY' &
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
open(sys.argv[1] + ".tmp", "w").write(str(s.getsockname()[1]))
import os; os.rename(sys.argv[1] + ".tmp", sys.argv[1])
held = []
s.settimeout(120)
while True:
    try:
        client = s.accept()[0]
        client.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nvar ip = '192.0.2.")
        held.append(client)
        with open(sys.argv[1] + ".accepted", "a") as log:
            log.write("accepted\n")
    except OSError:
        break
PY
server_pid=$!
for _ in $(seq 1 100); do [ -s "$port_file" ] && break; sleep 0.05; done
port=$(cat "$port_file")
for signal in INT TERM HUP; do
  folder="$dir/signal-$signal"
  mkdir -p "$folder/tmp"
  printf 'an earlier good report\r\n' >"$folder/$name"
  # Job control on, so that the background run gets SIGINT as a terminal's Ctrl+C gives it (a
  # script's background commands ignore it otherwise).
  set -m
  TMPDIR="$folder/tmp" PROFILER_PUBLIC_IP_HOST=127.0.0.1:$port "$program" --report --name Jane \
    --problem P --output-dir "$folder" >/dev/null 2>&1 &
  run=$!
  set +m
  # The run is in the fetch once the server has its request; no file is made before the report is
  # complete.
  before=$(cat "$port_file.accepted" 2>/dev/null | wc -l)
  for _ in $(seq 1 200); do
    [ "$(cat "$port_file.accepted" 2>/dev/null | wc -l)" -gt "$before" ] && break
    sleep 0.05
  done
  [ "$(cat "$port_file.accepted" 2>/dev/null | wc -l)" -gt "$before" ] || fail "$signal: the run never asked for the page"
  no_temporary_files "$folder" || fail "$signal: a temporary file exists before the report is complete"
  kill -s "$signal" "$run"
  wait "$run"
  code=$?
  [ "$code" -gt 128 ] || fail "$signal: exit $code, not ended by the signal"
  [ "$(cat "$folder/$name")" = $'an earlier good report\r' ] || fail "$signal: the earlier report changed"
  no_temporary_files "$folder" || fail "$signal: a temporary file was left"
  [ -z "$(ls -A "$folder/tmp")" ] || fail "$signal: a copy of the page was left: $(ls -A "$folder/tmp")"
done

# ---- Usage and standard streams ---------------------------------------------------------------
"$program" --report --name Jane --problem P --output-dir "" >/dev/null 2>"$dir/stderr"
code=$?
[ "$code" = 2 ] || fail "empty --output-dir: exit $code"
folder="$dir/closed-stderr"
mkdir -p "$folder"
"$program" --report --name Jane --problem P --output-dir "$folder" --verbose >/dev/null 2>&-
code=$?
[ "$code" = 0 ] || fail "standard error closed: exit $code"
whole_report "$folder/$name" P || fail "standard error closed: not a whole report"
! grep -q -a "debug:" "$folder/$name" || fail "standard error closed: debug lines in the report"
"$program" --report --name Jane --problem P --output-dir "$folder" | head -c0
code=${PIPESTATUS[0]}
[ "$code" = 0 ] || fail "reader gone early: exit $code"
"$program" --help | head -c0
code=${PIPESTATUS[0]}
[ "$code" = 0 ] || fail "--help with the reader gone early: exit $code"

# ---- A folder typed with a trailing slash: one separator in the path and the closing message ----
folder="$dir/slash"
mkdir -p "$folder"
path=$("$program" --report --name Jane --problem P --output-dir "$folder/" 2>"$dir/stderr")
[ "$path" = "$folder/$name" ] || fail "trailing slash: path $path"
! grep -q "//" "$dir/stderr" || fail "trailing slash: the message shows //: $(cat "$dir/stderr")"
! grep -q $'\r' "$dir/stderr" || fail "the message holds a CR"

# ---- A name too long for one file name still makes a report -----------------------------------
folder="$dir/long"
mkdir -p "$folder"
long_name=$(printf '日本語%.0s' $(seq 1 40))  # 120 characters, 360 bytes
path=$("$program" --report --name "$long_name" --problem P --output-dir "$folder" 2>"$dir/stderr")
code=$?
[ "$code" = 0 ] || fail "long name: exit $code: $(cat "$dir/stderr")"
file_name=$(basename "$path")
[ "$(printf %s "$file_name" | wc -c)" -le 255 ] || fail "long name: $file_name is too long"
printf %s "$file_name" | iconv -f UTF-8 -t UTF-8 >/dev/null || fail "long name: a character was cut"
[[ $file_name == "$(date +%y%m%d)_日本語"*"_Trouble.txt" ]] || fail "long name: $file_name"
grep -q -a "^Name:	$long_name"$'\r'"\$" "$path" || fail "long name: the Name line is not whole"

[ "$failures" -eq 0 ] || exit 1
echo "report file: ok"
