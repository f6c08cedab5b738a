#!/usr/bin/env bash
# The window under a window manager (openbox on a private Xvfb at 96 DPI) measures the layout's
# outer size, 10740 x 7005 twips, frame included: 716 x 467 pixels.
# Usage: outer_size_program_test.sh PROGRAM [WINDOW_COMMAND...]
#   WINDOW_COMMAND starts the window (default: PROGRAM with no arguments).
set -euo pipefail
program=$1
shift
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
[ $# -gt 0 ] || set -- "$program"
dir=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
  rm -rf "$dir"
}
trap cleanup EXIT
source "$(dirname "$0")/../support/refused_port.sh"
export PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port) XDG_CONFIG_HOME="$dir/config" HOME="$dir"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$dir/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 400); do [ -s "$dir/display" ] && break; sleep 0.025; done
[ -s "$dir/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$dir/display")"

# openbox's own defaults, not the machine's configuration.
echo '<openbox_config xmlns="http://openbox.org/3.4/rc"/>' >"$dir/rc.xml"
openbox --config-file "$dir/rc.xml" >"$dir/openbox.log" 2>&1 &
pids+=($!)
openbox_pid=$!
# openbox owns the screen's window manager selection once it manages windows.
managing=no
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && managing=yes && break
  sleep 0.05
done
# What a failure needs to be understood: whether openbox ran and said anything, and which
# windows carry the name.
explain() {
  echo "openbox managing: $managing; running: $(kill -0 "$openbox_pid" 2>/dev/null && echo yes || echo no)"
  echo "openbox said:"
  cat "$dir/openbox.log"
  echo "windows of that name:"
  for id in $(xdotool search --name 'Computer Profiler for Troubleshooting' 2>/dev/null); do
    echo "  $id: $(xprop -id "$id" WM_NAME _NET_FRAME_EXTENTS 2>&1 | tr '\n' ' ')"
  done
  echo "the program said:"
  cat "$dir/out"
}
[ "$managing" = yes ] || { echo "FAIL: openbox does not manage the screen"; explain; exit 1; }

"$@" >"$dir/out" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Computer Profiler for Troubleshooting' |
  head -n1) || true
[ -n "$window" ] || { echo "FAIL: no window"; explain; exit 1; }

# The client area and the frame around it; the window settles its size once it knows the frame.
measure() {
  local extents geometry
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
  [ -n "$extents" ] || { echo "no frame yet"; return; }
  geometry=$(xdotool getwindowgeometry --shell "$window")
  local width height left right top bottom
  width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  IFS=, read -r left right top bottom <<<"$extents"
  echo "$((width + left + right)) x $((height + top + bottom)) (client $width x $height, frame $extents)"
}
outer=""
for _ in $(seq 100); do
  outer=$(measure)
  [ "${outer%% (*}" = "716 x 467" ] && break
  sleep 0.1
done
[ "${outer%% (*}" = "716 x 467" ] || {
  echo "FAIL: the window $window measures $outer, not 716 x 467"
  explain
  exit 1
}
echo "outer size under openbox: $outer"
