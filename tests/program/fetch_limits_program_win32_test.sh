#!/usr/bin/env bash
# The Windows program's public-IP fetch under Wine, against hostile servers on 127.0.0.1
# (tests/support/hostile_pages.py):
# - a server that accepts the connection and never answers ends the run after the total limit
#   (15 s), not before it and not much later;
# - a body trickled a byte a second, and a body of 2 MB, are refused with the failure text;
# - the plain page is taken, so the refusals are the limits' doing;
# - no copy of any of these pages is left in the user's temp folder or the web cache (each body
#   carries a token of this run, searched for in the whole user profile of the Wine prefix).
# Durations are checked only against generous bounds: Wine itself takes seconds to start.
# Usage: fetch_limits_program_win32_test.sh PROGRAM.exe EMULATOR ARCH PREFIX
set -euo pipefail
program=$1
shift
emulator=("$@")
prefix=${PROFILER_WINEPREFIX:-${emulator[2]}}
profile="$prefix/drive_c/users"
export LANG=C.UTF-8
dir=$(mktemp -d)
servers=""
trap '[ -n "$servers" ] && kill "$servers" 2>/dev/null; rm -rf "$dir"' EXIT
windir="Z:${dir//\//\\}"
wan=198.51.100.$((RANDOM % 200 + 20))
token="hostile-page-$$-$RANDOM$RANDOM"

python3 "$(dirname "$0")/../support/hostile_pages.py" "$dir/ports" "$wan" "$token" &
servers=$!
for _ in $(seq 400); do [ -s "$dir/ports" ] && break; sleep 0.025; done
[ -s "$dir/ports" ] || { echo "the servers did not start"; exit 1; }
read -r silent trickle large page <"$dir/ports"

fail() { echo "fetch limits under Wine: $*"; exit 1; }
# Copies a run of another test may hold for a moment are told apart by the token.
leftovers() { grep -r -l -a -F "$token" "$profile" 2>/dev/null || true; }
temp_names() { find "$profile" -ipath '*/temp/*' -iname 'pip*.tmp' 2>/dev/null | sort; }
temp_names >"$dir/temp-before"

run() {  # name, port
  mkdir -p "$dir/$1"
  local start
  start=$(date +%s%N)
  PROFILER_PUBLIC_IP_HOST="127.0.0.1:$2" PROFILER_WINE_TIMEOUT=200 "${emulator[@]}" "$program" \
    --report --verbose --name Jane --problem P --output-dir "$windir\\$1" \
    >"$dir/$1/path" 2>"$dir/$1/messages" || fail "$1: the run failed: $(cat "$dir/$1/messages")"
  echo $((($(date +%s%N) - start) / 1000000)) >"$dir/$1/elapsed-ms"
}
wan_line() { grep -a '^WAN IP Address:' "$dir/$1"/*_Trouble.txt | tr -d '\r'; }
elapsed() { cat "$dir/$1/elapsed-ms"; }
failure="WAN IP Address:	Zarvo can't get you wan ip address"

# One run at a time would take a minute; the four run side by side, each with its own server.
run silent "$silent" &
silent_run=$!
run trickle "$trickle" &
trickle_run=$!
run large "$large" &
large_run=$!
run page "$page" &
page_run=$!
for job in $silent_run $trickle_run $large_run $page_run; do wait "$job" || exit 1; done

[ "$(wan_line page)" = "WAN IP Address:	$wan" ] || fail "plain page: $(wan_line page)"

# The total limit ends both, not the connect limit (the connection stood): 15 s, plus Wine's start
# and a loaded machine, far below the minutes an unbounded wait takes.
for name in silent trickle; do
  [ "$(wan_line "$name")" = "$failure" ] || fail "$name: $(wan_line "$name")"
  grep -q "WAN address: the page was not fetched: time-out" "$dir/$name/messages" ||
    fail "$name: --verbose names no time-out: $(cat "$dir/$name/messages")"
  [ "$(elapsed "$name")" -ge 14000 ] && [ "$(elapsed "$name")" -lt 45000 ] ||
    fail "$name: the run took $(elapsed "$name") ms, not the total limit of 15 s"
done
[ "$(wan_line large)" = "$failure" ] || fail "large page: $(wan_line large)"
grep -q "WAN address: the page was not fetched: size" "$dir/large/messages" ||
  fail "large page: --verbose names no size: $(cat "$dir/large/messages")"

found=$(leftovers)
[ -z "$found" ] || fail "a copy of a page was left: $found"
# A temp file of this program that another test's run holds goes within moments; one of ours
# stays.
for _ in $(seq 100); do
  new=$(temp_names | comm -13 "$dir/temp-before" -)
  [ -z "$new" ] && break
  sleep 0.05
done
[ -z "$new" ] || fail "temporary files were left: $new"
echo "fetch limits under Wine: silent $(elapsed silent) ms, trickle $(elapsed trickle) ms," \
  "2 MB $(elapsed large) ms, plain page $(elapsed page) ms; nothing left"
