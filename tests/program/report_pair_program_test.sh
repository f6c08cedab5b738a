#!/usr/bin/env bash
# The text report and its JSON twin as one pair, whatever ends a run: killed (SIGKILL) before,
# during and after a public-IP page that answers late, and between the two renames (forced by
# strace delaying one), alone or beside another run. Each time the folder holds a whole report,
# the earlier one or the new one, a JSON file only beside the text it is the twin of, and after
# the next run no temporary file.
# Usage: report_pair_program_test.sh PROGRAM
set -uo pipefail
program=$1
dir=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT
command -v strace >/dev/null || { echo "FAIL: strace is not installed (scripts/packages.txt)"; exit 1; }
export XDG_CONFIG_HOME="$dir/config"
# Local noon in a zone of our own: the report's date cannot change while the test runs.
utc_hour=$(date -u +%H)
export TZ="ZZZ$((10#$utc_hour - 12))"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Two pages: one at once, one after 2 s.
start_page() {  # start_page NAME DELAY: the page's host:port in $NAME
  python3 "$(dirname "$0")/../support/public_ip_page.py" "$dir/$1.port" 203.0.113.5 "$2" &
  pids+=($!)
  for _ in $(seq 1 200); do [ -s "$dir/$1.port" ] && break; sleep 0.025; done
  [ -s "$dir/$1.port" ] || { echo "FAIL: the $1 page did not start"; exit 1; }
  printf -v "$1" '127.0.0.1:%s' "$(cat "$dir/$1.port")"
}
start_page quick 0
start_page late 2

folder="$dir/reports"
mkdir -p "$folder"
text="$folder/$(date +%y%m%d)_Jane_Trouble.txt"
json="${text%.txt}.json"
temporaries() { compgen -G "$folder/.computer-profiler-report-*"; }

# A whole run with its JSON, problem $1, against the quick page.
whole_run() {
  PROFILER_PUBLIC_IP_HOST=$quick timeout 60 "$program" --report --name Jane --problem "$1" \
    --output-dir "$folder" --format json >/dev/null 2>"$dir/stderr" ||
    fail "the run '$1' failed: $(cat "$dir/stderr")"
}
# The description of the whole report in $text; empty when there is none or it is not whole.
description() {
  [ -f "$text" ] || return 0
  [ "$(grep -c -a '^\*\*\*\*\* BIOS \*\*\*\*\*\*' "$text")" -eq 1 ] || return 0
  [ "$(grep -c -a '^\*\*\*\*\* Findings \*\*\*\*\*\*' "$text")" -eq 1 ] || return 0
  sed -n 's/^Description:\t\(.*\)\r$/\1/p' "$text"
}
# What a reader finds: the report is $1 or $2, and a JSON file there is its twin.
check_pair() {  # check_pair MOMENT EARLIER NEW
  local moment=$1 found
  found=$(description)
  [ "$found" = "$2" ] || [ "$found" = "$3" ] ||
    fail "$moment: the report is '$found', neither '$2' nor '$3'"
  if [ -e "$json" ]; then
    timeout 60 "$program" --read "$text" --format json >"$dir/twin.json" 2>/dev/null
    cmp -s "$dir/twin.json" "$json" || fail "$moment: the JSON beside '$found' is not its twin"
  fi
}
# After the next whole run: its pair, and no temporary file.
check_next_run() {  # check_next_run MOMENT
  whole_run "next after $1"
  check_pair "$1, the next run" "next after $1" "next after $1"
  [ -e "$json" ] || fail "$1: the next run left no JSON"
  ! temporaries >/dev/null || fail "$1: the next run left a temporary file: $(temporaries)"
}

# ---- SIGKILL at moments before, during and after the late page -------------------------------
whole_run "earlier"
earlier="earlier"
for delay in 0 0.05 0.3 1 1.9 2.05 2.15 2.3 3.5; do
  PROFILER_PUBLIC_IP_HOST=$late "$program" --report --name Jane --problem "new $delay" \
    --output-dir "$folder" --format json >/dev/null 2>&1 &
  run=$!
  sleep "$delay"
  kill -9 "$run" 2>/dev/null
  wait "$run" 2>/dev/null
  check_pair "killed after ${delay}s" "$earlier" "new $delay"
  # While the page is awaited nothing is written: no temporary file for the next run to find.
  if [ "${delay%%.*}" -lt 2 ]; then
    ! temporaries >/dev/null || fail "killed after ${delay}s: a temporary file was made before the report was complete"
  fi
  check_next_run "killed after ${delay}s"
  earlier="next after killed after ${delay}s"
done

# ---- Between the renames: strace holds one rename 2 s, the run is killed meanwhile ------------
# The renames of a run with JSON: 1 the text, 2 the JSON (the earlier JSON is unlinked before).
# traced_run N PROBLEM: a run whose Nth rename waits 2 s; its own process id in $dir/traced.pid.
traced_run() {
  rm -f "$dir/traced.pid"
  # A traced program cannot be checked for leaks: LeakSanitizer, in a sanitizer build, needs
  # ptrace itself.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  PROFILER_PUBLIC_IP_HOST=$quick strace -f -qq -o /dev/null \
    -e trace=rename -e inject=rename:delay_enter=2000000:when="$1" \
    sh -c 'echo $$ >"$0/traced.pid"; exec "$@"' "$dir" "$program" --report --name Jane \
    --problem "$2" --output-dir "$folder" --format json >/dev/null 2>&1 &
  traced=$!
  pids+=($traced)
}
# Waits until the traced run is held in its Nth rename: 3 - N temporary files stay there (the
# writing before the renames takes milliseconds, the hold 2 s).
held_in_rename() {  # held_in_rename N
  local count
  for _ in $(seq 1 200); do
    count=$(temporaries | wc -l)
    if [ "$count" -eq $((3 - $1)) ]; then
      sleep 0.3
      [ "$(temporaries | wc -l)" -eq "$count" ] && return 0
    fi
    sleep 0.01
  done
  return 1
}
for rename in 1 2; do
  traced_run "$rename" "held in rename $rename"
  held_in_rename "$rename" || fail "rename $rename: the run was never held there"
  check_pair "held in rename $rename" "$earlier" "held in rename $rename"
  kill -9 "$(cat "$dir/traced.pid")" 2>/dev/null
  wait "$traced" 2>/dev/null
  check_pair "killed in rename $rename" "$earlier" "held in rename $rename"
  check_next_run "killed in rename $rename"
  earlier="next after killed in rename $rename"
done

# ---- Two runs at once: one held between its renames, the other started meanwhile -------------
traced_run 2 "first of two"
held_in_rename 2 || fail "two runs: the first was never held between its renames"
PROFILER_PUBLIC_IP_HOST=$quick timeout 60 "$program" --report --name Jane --problem "second of two" \
  --output-dir "$folder" --format json >/dev/null 2>"$dir/second.err" &
second=$!
# The second waits for the first's turn: while the first is held, the pair stays the first's.
sleep 0.5
check_pair "two runs, the first held" "first of two" "first of two"
wait "$traced" || fail "two runs: the first failed"
wait "$second" || fail "two runs: the second failed: $(cat "$dir/second.err")"
check_pair "two runs" "second of two" "second of two"
[ -e "$json" ] || fail "two runs: no JSON"
! temporaries >/dev/null || fail "two runs: a temporary file was left: $(temporaries)"
earlier="second of two"

# ---- A folder that turns read-only during the wait: nothing changes, and the message says why --
# A read-only bind mount in this test's own mount namespace (root ignores a folder's mode), else
# the folder's mode.
read_only() {
  if mount --bind "$folder" "$folder" 2>/dev/null; then
    mount -o remount,bind,ro "$folder" && return 0
    umount "$folder"
  fi
  chmod a-w "$folder"
}
writable() { umount "$folder" 2>/dev/null || chmod u+w "$folder"; }
before=$(cat "$dir/late.port.requests" 2>/dev/null | wc -l)
PROFILER_PUBLIC_IP_HOST=$late "$program" --report --name Jane --problem "into read-only" \
  --output-dir "$folder" --format json >/dev/null 2>"$dir/read-only.err" &
run=$!
for _ in $(seq 1 400); do
  [ "$(cat "$dir/late.port.requests" 2>/dev/null | wc -l)" -gt "$before" ] && break
  sleep 0.01
done
read_only
wait "$run"
code=$?
writable
[ "$code" = 1 ] || fail "read-only folder: exit $code"
grep -q "creating the temporary file of $(basename "$text"): .*\(Read-only\|Permission\)" \
  "$dir/read-only.err" || fail "read-only folder: the message does not say why: $(cat "$dir/read-only.err")"
check_pair "read-only folder" "$earlier" "$earlier"
[ -e "$json" ] || fail "read-only folder: the earlier JSON went"
! temporaries >/dev/null || fail "read-only folder: a temporary file was left: $(temporaries)"

[ "$failures" -eq 0 ] || exit 1
echo "report pair: ok"
