#!/usr/bin/env bash
# The window driven with the keyboard only, as a screen reader user drives it, on a private Xvfb
# with openbox and a private AT-SPI bus: the name is typed the moment the window shows, Tab moves
# through the form, Alt+C creates the report; the status a long wait shows is heard as a status,
# the focus then stands on the closing text, whose path is copied with Ctrl+A Ctrl+C. A viewer
# that fails (xdg-open exits 4) is said with the path, on standard error and in a message box.
# Usage: keyboard_program_test.sh PROGRAM
set -euo pipefail
program=$1
for tool in Xvfb openbox xdotool xprop xclip dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: no pyatspi"; exit 77; }
# A session bus of its own, for the accessibility bus and what listens on it.
if [ -z "${KEYBOARD_TEST_SESSION:-}" ]; then
  KEYBOARD_TEST_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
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
fail() {
  echo "FAIL: $*"
  echo "--- what the screen reader heard:"
  cat "$dir/heard" 2>/dev/null || true
  echo "--- the program said:"
  cat "$dir/out" 2>/dev/null || true
  exit 1
}
# Polls for a condition for up to $1 tenths of a second.
await() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The programs in a folder of their own: the report goes beside them.
mkdir -p "$dir/bin" "$dir/path"
cp "$program" "$dir/bin/computer-profiler"
cp "$(dirname "$program")/computer-profiler-window" "$dir/bin/"
# The desktop's opener fails as a broken text handler does.
printf '#!/bin/sh\necho "$1" >"%s/opened"\nexit 4\n' "$dir" >"$dir/path/xdg-open"
chmod +x "$dir/path/xdg-open"
export PATH="$dir/path:$PATH" XDG_CONFIG_HOME="$dir/config" HOME="$dir"

# The public-IP page answers after two seconds: the window says it waits.
/usr/bin/python3 - "$dir/port" <<'EOF' &
import http.server, os, sys, time
class Late(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        time.sleep(2)
        body = b"<html><script>var ip = '203.0.113.7';</script></html>"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Late)
with open(sys.argv[1] + ".t", "w") as out:
    out.write(str(server.server_address[1]))
os.rename(sys.argv[1] + ".t", sys.argv[1])
server.serve_forever()
EOF
pids+=($!)
await 100 test -s "$dir/port" || fail "the page server did not start"
export PROFILER_PUBLIC_IP_HOST="127.0.0.1:$(cat "$dir/port")"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$dir/display" 2>/dev/null &
pids+=($!)
await 100 test -s "$dir/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$dir/display")"
echo '<openbox_config xmlns="http://openbox.org/3.4/rc"/>' >"$dir/rc.xml"
openbox --config-file "$dir/rc.xml" >/dev/null 2>&1 &
pids+=($!)
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
await 200 managed || fail "openbox does not manage the screen"

# The accessibility bus, and a screen reader's ears on it: every focus and every name change.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/bin/python3 -u "$here/../support/atspi_listener.py" "$dir/heard" "$dir/listening" 2>"$dir/listener.err" &
pids+=($!)
await 200 test -e "$dir/listening" || fail "the listener did not start: $(cat "$dir/listener.err")"

"$dir/bin/computer-profiler" >"$dir/out" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Computer Profiler for Troubleshooting' |
  head -n1) || true
[ -n "$window" ] || fail "no window"
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
await 100 active || fail "the window is not active"

# Typed at once: nothing is lost to a control that is not the name.
xdotool type --delay 20 'Jane Keys'
xdotool key Tab
xdotool type --delay 20 'Crashes when saving'
xdotool key Tab
xdotool type --delay 20 'Pressing F5'
xdotool key alt+c

heardLine() { grep -qF -- "$1" "$dir/heard"; }
await 100 heardLine $'name\tstatus bar\tWaiting for the public address' ||
  fail "the status was not heard as a status bar"

report() { ls "$dir/bin/"*_Jane_Keys_Trouble.txt >/dev/null 2>&1; }
await 300 report || fail "no report"
path=$(ls "$dir/bin/"*_Jane_Keys_Trouble.txt)
grep -qF $'Name:\tJane Keys\r' "$path" || fail "the name is not whole in the report"
grep -qF 'Crashes when saving' "$path" || fail "the problem is not in the report"
grep -qF 'Pressing F5' "$path" || fail "the triggers are not in the report"

# The viewer's failure: on standard error and in a box, each with the path.
said() { grep -qF "The viewer could not open the report: $path (xdg-open ended with exit status 4)" "$dir/out"; }
await 100 said || fail "the viewer's failure was not said on standard error"
box() { xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r id; do
  [ "$id" != "$window" ] && xdotool getwindowname "$id" 2>/dev/null; done | grep -q .; }
await 100 box || fail "no message box"
xdotool key Return

# The focus is on the closing text, which names the report; its text is copied with the keys.
focusedOnClosing() { tail -n1 <(grep $'^focus\t' "$dir/heard") | grep -qF $'label\t'"$path has been created."; }
await 100 focusedOnClosing || fail "the focus is not on the closing text"
xdotool key ctrl+a ctrl+c
copied() { xclip -selection clipboard -o 2>/dev/null | grep -qF "$path has been created."; }
await 50 copied || fail "the closing text was not copied: '$(xclip -selection clipboard -o 2>&1)'"
# Shift+Tab leaves it, Tab comes back to it.
xdotool key shift+Tab
notOnClosing() { tail -n1 <(grep $'^focus\t' "$dir/heard") | grep -qvF "$path"; }
await 50 notOnClosing || fail "Shift+Tab did not leave the closing text"
xdotool key Tab
await 50 focusedOnClosing || fail "Tab did not reach the closing text"
echo "keyboard: ok"
