#!/usr/bin/env bash
# The Windows window under Wine, closed while its run waits for a public-IP page that answers
# after 5 s, ends the program at once: the run is started with the mouse and the keyboard as a
# user starts it, the window closed with Alt+F4, and the time from the close to the program's end
# is measured, three times. No report and no temporary file is left beside the program.
# Usage: window_close_program_win32_test.sh PROGRAM.exe SCREEN_TURN_HOLDER.exe EMULATOR [ARGS...]
#   (scripts/test-windows gives the display and the Wine prefix)
set -uo pipefail
program=$1
holder=$2
shift 2
emulator=("$@")
command -v xdotool >/dev/null || { echo "FAIL: no xdotool (scripts/packages-windows.txt)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no display (run through scripts/test-windows)"; exit 1; }
dir=$(mktemp -d)
source "$(dirname "$0")/../support/window_close.sh"
cleanup() {
  stop_started
  rm -rf "$dir"
}
trap cleanup EXIT

# The program's own folder is where a window run writes its report: a copy, so that it is ours
# (the program is linked statically).
mkdir -p "$dir/bin"
cp "$program" "$dir/bin/computer-profiler.exe"
start_late_page "$dir" 5
export PROFILER_PUBLIC_IP_HOST=$late_page

# Places in the window at 96 DPI, from its top-left corner, the frame Wine draws included.
name_box=(165 85)
problem_box=(270 150)
create_button=(560 215)

# The window tests' screen turn, held until the end: no other window takes the keys meanwhile.
exec {turn}> >(exec "${emulator[@]}" "$holder" >"$dir/turn.out" 2>&1)
for _ in $(seq 1 2400); do grep -q held "$dir/turn.out" 2>/dev/null && break; sleep 0.1; done
grep -q held "$dir/turn.out" || { echo "FAIL: the screen turn never came"; exit 1; }

failures=0
times=()
for try in 1 2 3; do
  before=$(page_requests "$dir")
  "${emulator[@]}" "$dir/bin/computer-profiler.exe" >"$dir/out" 2>&1 &
  run=$!
  pids+=($run)
  window=$(find_window "$run") || { echo "FAIL: try $try: no window"; cat "$dir/out"; exit 1; }
  sleep 0.5
  xdotool mousemove --window "$window" "${name_box[@]}" click 1
  xdotool type --delay 5 "Jane Q Doe"
  xdotool mousemove --window "$window" "${problem_box[@]}" click 1
  xdotool type --delay 5 "Closed in the wait"
  xdotool mousemove --window "$window" "${create_button[@]}" click 1
  if ! wait_for_request "$dir" "$before"; then
    echo "FAIL: try $try: the run never asked for the page"
    cat "$dir/out"
    failures=$((failures + 1))
    kill -9 "$run" 2>/dev/null
    continue
  fi
  # Well inside the 5 s wait; a click on the window's empty lower part gives it the keyboard.
  sleep 0.5
  xdotool mousemove --window "$window" 600 430 click 1
  ms=$(close_and_time "$run" alt+F4)
  wait "$run" 2>/dev/null
  times+=("$ms")
  echo "try $try: the program ended ${ms} ms after the close"
  # Before, it lived on hidden until the page came, 5 s after the press.
  [ "$ms" -lt 2000 ] || { echo "FAIL: try $try: ${ms} ms"; failures=$((failures + 1)); }
  left=$(ls -A "$dir/bin" | grep -v '^computer-profiler\.exe$')
  [ -z "$left" ] || { echo "FAIL: try $try: left in the program's folder: $left"; failures=$((failures + 1)); }
done
exec {turn}>&-
echo "median: $(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p) ms on $(nproc) cores"
[ "$failures" -eq 0 ] || exit 1
echo "window close under Wine: ok"
