#!/usr/bin/env bash
# The built program end to end: the headless report takes the screen resolution from the X
# display named by DISPLAY (a private Xvfb per screen shape), and says it cannot evaluate one
# without a display.
set -euo pipefail
program=$1
command -v Xvfb >/dev/null || { echo "skipped: no Xvfb"; exit 77; }
dir=$(mktemp -d)
xvfb_pid=""
stop_xvfb() {
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; }
  xvfb_pid=""
}
trap 'stop_xvfb; rm -rf "$dir"' EXIT
source "$(dirname "$0")/../support/refused_port.sh"
export PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port) XDG_CONFIG_HOME="$dir/config"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts Xvfb with screen $1 (WxHxD) on a free display number; sets DISPLAY.
start_xvfb() {
  rm -f "$dir/display"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$dir/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 400); do [ -s "$dir/display" ] && break; sleep 0.025; done
  [ -s "$dir/display" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(head -n1 "$dir/display")"
}

resolution_line() {
  mkdir -p "$dir/out"
  local report
  report=$("$program" --report --name Jane --problem P --output-dir "$dir/out" 2>"$dir/messages")
  grep -a '^Screen Resolution:' "$report" | tr -d '\r'
  rm -f "$report"
}

# Xvfb's virtual modes carry no timings, so the rate is the hardware default, 0.
for case in "1024x768x24|Screen Resolution:	1024 x  768     True Color    0 Hz" \
            "800x600x16|Screen Resolution:	 800 x  600     High Color    0 Hz"; do
  start_xvfb "${case%%|*}"
  line=$(resolution_line)
  [ "$line" = "${case#*|}" ] || fail "${case%%|*}: got '$line'"
  stop_xvfb
done

unset DISPLAY
line=$(resolution_line)
[ "$line" = "Screen Resolution:	Error evaluating the current screen resolution!" ] ||
  fail "no display: got '$line'"

[ "$failures" -eq 0 ] || exit 1
echo "screen resolution: ok"
