#!/usr/bin/env bash
# Closing the window while its run waits for a public-IP page that answers after 5 s ends the
# program at once: it is pressed, typed and closed as a user does (Alt+F4 under openbox on a
# private Xvfb), and the time from the close to the program's end is measured, three times.
# The program must end well before the page would have come; no report and no temporary file
# is left beside it.
# Usage: window_close_program_test.sh PROGRAM
set -uo pipefail
program=$1
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: no $tool (scripts/packages.txt)"; exit 1; }
done
dir=$(mktemp -d)
source "$(dirname "$0")/../support/window_close.sh"
cleanup() {
  stop_started
  rm -rf "$dir"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$dir/config" HOME="$dir"

# The program's own folder is where a window run writes its report: a copy, so that it is ours.
mkdir -p "$dir/bin"
cp "$program" "$dir/bin/computer-profiler"
cp "$(dirname "$program")/computer-profiler-window" "$dir/bin/computer-profiler-window"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$dir/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 400); do [ -s "$dir/display" ] && break; sleep 0.025; done
[ -s "$dir/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$dir/display")"
# openbox closes the active window on Alt+F4, as a desktop does.
cat >"$dir/rc.xml" <<'EOF'
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
</openbox_config>
EOF
openbox --config-file "$dir/rc.xml" >"$dir/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

start_late_page "$dir" 5
export PROFILER_PUBLIC_IP_HOST=$late_page

failures=0
times=()
for try in 1 2 3; do
  "$dir/bin/computer-profiler" >"$dir/out" 2>&1 &
  run=$!
  pids+=($run)
  before=$(page_requests "$dir")
  window=$(find_window "$run") || { echo "FAIL: try $try: no window"; cat "$dir/out"; exit 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  # A click into the name box (as the layout places it, at 96 DPI), the description after a
  # Tab, and Alt+C presses "Create Problem File".
  xdotool mousemove --window "$window" 138 56 click 1
  xdotool type --delay 5 "Jane Q Doe"
  xdotool key Tab
  xdotool type --delay 5 "Closed in the wait"
  xdotool key alt+c
  if ! wait_for_request "$dir" "$before"; then
    echo "FAIL: try $try: the run never asked for the page"
    cat "$dir/out"
    failures=$((failures + 1))
    continue
  fi
  # Well inside the 5 s wait.
  sleep 0.5
  ms=$(close_and_time "$run" alt+F4)
  wait "$run" 2>/dev/null
  times+=("$ms")
  echo "try $try: the program ended ${ms} ms after the close"
  # Before, it lived on hidden until the page came, 5 s after the press.
  [ "$ms" -lt 2000 ] || { echo "FAIL: try $try: ${ms} ms"; failures=$((failures + 1)); }
  left=$(ls -A "$dir/bin" | grep -v '^computer-profiler\(-window\)\?$')
  [ -z "$left" ] || { echo "FAIL: try $try: left in the program's folder: $left"; failures=$((failures + 1)); }
done
echo "median: $(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p) ms on $(nproc) cores"
[ "$failures" -eq 0 ] || exit 1
echo "window close: ok"
