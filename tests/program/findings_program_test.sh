#!/usr/bin/env bash
# The built program's findings on a private PulseAudio daemon with null devices: with the master
# output muted by pactl and Quellar II set to a sound card this machine does not have, the report's
# last section and its JSON name both, and the one line on standard error counts them.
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

start_private_pulse "$dir" first
mkdir -p "$dir/out"
printf '[Settings]\r\nVersion=2.0.3\r\nSoundCardName=Studio Card 2000 \r\n' > "$dir/config/Quellar II.ini"
pactl set-sink-mute first 1

"$program" --report --name Jane --problem "No sound" --format json --output-dir "$dir/out" \
  > "$dir/stdout" 2> "$dir/stderr"
report=$(sed -n 1p "$dir/stdout")
json=$(sed -n 2p "$dir/stdout")
python3 - "$report" "$json" "$dir/stderr" <<'PY'
import json, sys
report = open(sys.argv[1], 'rb').read().decode()
data = json.load(open(sys.argv[2]))
stderr = open(sys.argv[3]).read()
muted = ("The sound output 'Null Output' is muted, so nothing plays through it. Unmute it in your "
         "computer's sound settings.")
missing = ("Quellar II is set to use the sound card 'Studio Card 2000', which this computer does "
           "not seem to have. If it is a USB interface, check that it is plugged in and switched "
           "on; otherwise choose one of this computer's sound devices in Quellar II's settings.")
section = report[report.rindex("\r\n\r\n***** Findings ******\r\n\r\n\r\n"):]
problems = [line for line in section.split("\r\n") if line.startswith("Problem:\t")]
assert problems == ["Problem:\t" + missing, "Problem:\t" + muted], section
assert list(data)[-1] == "Findings" and data["Report Format"] == 2, list(data)
found = {(f["Level"], f["Rule"], f["Text"]) for f in data["Findings"]}
assert ("Problem", "sound.device-muted", muted) in found, data["Findings"]
assert ("Problem", "quellar.sound-card-missing", missing) in found, data["Findings"]
lines = stderr.splitlines()
assert len(lines) == 1 and lines[0].startswith("Findings: 2 problems, "), stderr
PY
[ "$(wc -l < "$dir/stdout")" -eq 2 ] || { echo "stdout: $(cat "$dir/stdout")"; exit 1; }

# Unmuted, with the card's settings gone: neither finding.
pactl set-sink-mute first 0
rm "$dir/config/Quellar II.ini"
rm -f "$dir/out"/*
"$program" --report --name Jane --problem "No sound" --output-dir "$dir/out" > "$dir/stdout" 2> "$dir/stderr"
report=$(cat "$dir/stdout")
! grep -q "^Problem:" "$report" || { echo "problems found: $(grep '^Problem:' "$report")"; exit 1; }
echo "findings on a real sound server: ok"
