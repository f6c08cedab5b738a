#!/usr/bin/env bash
# The built program's sound findings on real sound set-ups: a private PulseAudio daemon with null
# sinks named as a desktop names them, set up by pactl as a user would leave them, no server at
# all behind a stale socket, and a nearly full tmpfs as the report's folder. Each set-up names
# exactly the sound rules that must fire; every other sound rule stays silent.
# Usage: sound_findings_program_test.sh PROGRAM [--table]   (--table prints what fired, per
# set-up, without judging it)
set -euo pipefail
program=$(realpath "$1")
table=${2:-}
command -v pulseaudio >/dev/null && command -v pactl >/dev/null || { echo "skipped: no PulseAudio (pulseaudio, pactl)"; exit 77; }
dir=$(mktemp -d)
source "$(dirname "$0")/../support/private_pulse.sh"
source "$(dirname "$0")/../support/private_pipewire.sh"
source "$(dirname "$0")/../support/refused_port.sh"
cleanup() {
  stop_private_pulse
  stop_private_pipewire
  mountpoint -q "$dir/full" 2>/dev/null && umount "$dir/full"
  rm -rf "$dir"
}
trap cleanup EXIT
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST

failures=0

# quellar_uses NAME [RATE]: Quellar II's stored sound card, with its sample rate; no name, no file.
quellar_uses() {
  rm -f "$dir/config/Quellar II.ini"
  [ -n "${1:-}" ] || return 0
  printf '[Settings]\r\nVersion=2.0.3\r\nSoundCardName=%s\r\n[%s]\r\nSampleRate=%s\r\n' \
    "$1" "$1" "${2:-44100}" > "$dir/config/Quellar II.ini"
}

# run_setup NAME EXPECTED [OUTPUT_DIR]: a run's sound rules (and a drive warning), as the JSON
# names them, against EXPECTED (rule ids separated by blanks, in the report's order).
run_setup() {
  local name=$1 expected=$2 out=${3:-$dir/out}
  rm -rf "$dir/out"
  mkdir -p "$dir/out"
  local stdout
  stdout=$("$program" --report --name Jane --problem "No sound" --format json --output-dir "$out" \
    2> "$dir/stderr") || { echo "$name: the run failed: $(cat "$dir/stderr")"; failures=$((failures + 1)); return; }
  local fired
  fired=$(python3 - "$(sed -n 2p <<< "$stdout")" <<'PY'
import json, sys
findings = json.load(open(sys.argv[1]))["Findings"]
rules = [f["Rule"] for f in findings
         if f["Rule"].startswith(("sound.", "quellar.", "drive.")) and f["Rule"] != "quellar.no-settings"]
print(" ".join(rules))
for f in findings:
    if f["Rule"].startswith(("sound.", "quellar.", "drive.")):
        print("  " + f["Level"] + ": " + f["Text"], file=sys.stderr)
PY
2> "$dir/texts")
  if [ -n "$table" ]; then
    printf '| %s | %s |\n' "$name" "${fired:-(none)}"
  elif [ "$fired" != "$expected" ]; then
    echo "$name: fired [$fired], expected [$expected]"
    cat "$dir/texts"
    failures=$((failures + 1))
  fi
  rm -f "$out"/*_Trouble.*
}

start_private_pulse "$dir" speakers:Speakers studio:Studio_Out
mkdir -p "$dir/out"
pactl set-sink-volume speakers 70%
pactl set-sink-volume studio 80%
pactl set-source-volume microphone 60%

quellar_uses Speakers
run_setup "healthy, Quellar on the default output by its description" ""
quellar_uses speakers
run_setup "healthy, Quellar on the default output by the sink's own name" ""
quellar_uses "Studio Card 2000"
run_setup "Quellar's device absent" "quellar.sound-card-missing"
quellar_uses Studio_Out
run_setup "Quellar's device not the default" "quellar.not-default-output"
pactl set-sink-mute studio 1
run_setup "Quellar's device (not the default) muted" "sound.device-muted quellar.not-default-output"
pactl set-sink-mute studio 0
pactl set-sink-volume studio 0%
run_setup "Quellar's device at 0" "sound.device-at-zero quellar.not-default-output"
pactl set-sink-volume studio 5%
run_setup "Quellar's device at 5 %" "sound.device-low quellar.not-default-output"
pactl set-sink-volume studio 0% 100%
run_setup "Quellar's device with its left channel at 0" "sound.channel-at-zero quellar.not-default-output"
pactl set-sink-volume studio 80%
quellar_uses Studio_Out 48000
run_setup "Quellar's sample rate differs from its device's" "quellar.not-default-output quellar.sample-rate"
quellar_uses ""
pactl set-sink-mute speakers 1
run_setup "no setting, the default output muted" "sound.device-muted"
pactl set-sink-mute speakers 0
pactl set-source-mute microphone 1
run_setup "the default input muted" "sound.input-muted"
pactl set-source-mute microphone 0

# A nearly full tmpfs as the report's folder, named absolute and relative.
mkdir -p "$dir/full"
if mount -t tmpfs -o size=4m tmpfs "$dir/full" 2>/dev/null; then
  head -c 3900k /dev/zero > "$dir/full/filler"
  run_setup "a nearly full tmpfs as the report folder" "drive.low-space" "$dir/full"
  pushd "$dir/full" > /dev/null
  run_setup "the same, given relative" "drive.low-space" .
  popd > /dev/null
else
  echo "note: no tmpfs could be mounted here; the full-folder set-up was not run"
fi

# No server, its socket left behind.
stop_private_pulse
rm -f "$dir/run/pulse/native"
python3 -c 'import socket, sys; s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.close()' \
  "$dir/run/pulse/native"
quellar_uses Speakers
run_setup "no server, a stale socket" "sound.server-down"

# The same healthy set-up under PipeWire, its pulse server speaking for it.
stop_private_pulse
if command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null &&
   command -v wireplumber >/dev/null; then
  rm -rf "$dir/run"
  start_private_pipewire "$dir" Speakers Studio_Out
  pactl set-sink-volume Speakers 70%
  pactl set-source-volume microphone 60%
  quellar_uses Speakers 48000
  run_setup "PipeWire, healthy, Quellar on the default output" ""
  quellar_uses Studio_Out 48000
  pactl set-sink-mute Studio_Out 1
  run_setup "PipeWire, Quellar's device (not the default) muted" "sound.device-muted quellar.not-default-output"
  stop_private_pipewire
else
  echo "note: no PipeWire here (pipewire, pipewire-pulse, wireplumber); its set-ups were not run"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures set-ups gave other findings"
  exit 1
fi
[ -n "$table" ] || echo "sound findings on real sound set-ups: ok"
