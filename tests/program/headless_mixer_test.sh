#!/usr/bin/env bash
# The built program's report on a private PulseAudio daemon with null devices: section 5 lists the
# sound server's mixer with the figures pactl gives; without the daemon the section is absent and
# nothing but the report path reaches the terminal.
set -euo pipefail
program=$1
command -v pulseaudio >/dev/null && command -v pactl >/dev/null || { echo "skipped: no PulseAudio (pulseaudio, pactl)"; exit 77; }
dir=$(mktemp -d)
source "$(dirname "$0")/../support/private_pulse.sh"
cleanup() {
  stop_private_pulse
  rm -rf "$dir"
}
trap cleanup EXIT

source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST

start_private_pulse "$dir" first second
mkdir -p "$dir/out"
pactl set-sink-volume first 30% 70%
pactl set-source-volume microphone 45%
pactl set-source-mute microphone 1

"$program" --report --name Jane --problem "No sound" --output-dir "$dir/out" > "$dir/stdout" 2> "$dir/stderr"
report=$(cat "$dir/stdout")
printf '\r\n\r\n***** Sound Card Mixer Settings ******\r\n\r\n\r\nDestination: Master (Typ: 4)\r\n  Volume: 70\r\n  Muted: False\r\n  Channels: 2\r\n\r\n\r\nDestination: Capture (Typ: 7)\r\n  Volume: 45\r\n  Muted: True\r\n  Channels: 2\r\n\r\n\r\n\r\n\r\n***** Computer Profile ******\r\n' > "$dir/expected"
python3 - "$report" "$dir/expected" <<'PY'
import sys
report = open(sys.argv[1], 'rb').read()
expected = open(sys.argv[2], 'rb').read()
if expected not in report:
    print("section 5 differs:\n" + report.decode(errors='replace'))
    sys.exit(1)
PY
# Standard error holds the findings' count alone.
[ "$(grep -cv '^Findings: \|^No problems found\.$' "$dir/stderr")" -eq 0 ] || { echo "stderr: $(cat "$dir/stderr")"; exit 1; }

stop_private_pulse
rm -f "$dir/out"/*
"$program" --report --name Jane --problem "No sound" --output-dir "$dir/out" > "$dir/stdout" 2> "$dir/stderr"
report=$(cat "$dir/stdout")
! grep -q "Sound Card Mixer" "$report" || { echo "section 5 without a sound device"; exit 1; }
# Standard error holds the findings' count alone.
[ "$(grep -cv '^Findings: \|^No problems found\.$' "$dir/stderr")" -eq 0 ] || { echo "stderr: $(cat "$dir/stderr")"; exit 1; }
[ "$(wc -l < "$dir/stdout")" -eq 1 ] || { echo "stdout: $(cat "$dir/stdout")"; exit 1; }
echo "headless mixer report: ok"
