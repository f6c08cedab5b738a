#!/usr/bin/env bash
# The Windows program's sound facts under Wine on a healthy private PulseAudio (Wine's winepulse
# driver plays through it): the survey's shape, a report whose findings raise no sound
# Problem or Warning, and the test sound, recorded from the sink's monitor while it plays.
# Usage: sound_win32_test.sh PROGRAM.exe TESTS.exe EMULATOR [EMULATOR ARGS...]
set -euo pipefail
program=$1 tests=$2
shift 2
emulator=("$@")
export LANG=C.UTF-8
dir=$(mktemp -d)
source "$(dirname "$0")/../support/private_pulse.sh"
source "$(dirname "$0")/../support/monitor_recording.sh"
trap 'stop_recording; stop_private_pulse; rm -rf "$dir"' EXIT
start_private_pulse "$dir/pulse" Speakers Studio_Out

# The survey, with the server said to be running: there must be an output and an input.
PROFILER_SOUND_SERVER=private "${emulator[@]}" "$tests" --gtest_filter='Win32SoundSystem.*'

# A server without one of those sinks: Windows keeps the endpoint it saw, absent.
stop_private_pulse
start_private_pulse "$dir/pulse-fewer" Speakers
PROFILER_SOUND_SERVER=private PROFILER_SOUND_OUTPUT_GONE=Studio_Out "${emulator[@]}" "$tests" \
  --gtest_filter='Win32SoundSystem.Surveys*'
stop_private_pulse
start_private_pulse "$dir/pulse-again" Speakers Studio_Out

# The report: its findings in the JSON twin, each with the rule that wrote it.
source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST
mkdir "$dir/out"
windir="Z:${dir//\//\\}\\out"
"${emulator[@]}" "$program" --report --name "Jane Q Doe" --problem "No sound" --triggers Start \
  --output-dir "$windir" --format json >/dev/null
json=$(ls "$dir"/out/*.json)
# A Problem or Warning of the machine's drives, memory, network or display may be true of the
# machine that runs the test; any other (a sound rule, or a text no rule knows) fails.
python3 - "$json" <<'PY'
import json, sys
findings = json.load(open(sys.argv[1], encoding="utf-8"))["Findings"]
machine = ("drive.", "memory.", "network.", "display.")
wrong = [f for f in findings
         if f["Level"] in ("Problem", "Warning") and not f["Rule"].startswith(machine)]
for f in wrong:
    print(f"{f['Level']} ({f['Rule'] or 'no rule'}): {f['Text']}")
sys.exit(1 if wrong else 0)
PY

# The test sound through PipeWire's pulse server: Wine 8's winepulse stalls on PulseAudio's null
# sink after its first 25 ms buffer (the server asks for no more, and Wine's clock runs on as if
# it played), so that only a tenth of a second of the tone reaches PulseAudio's monitor.
stop_private_pulse
source "$(dirname "$0")/../support/private_pipewire.sh"
trap 'stop_recording; stop_private_pipewire; rm -rf "$dir"' EXIT
start_private_pipewire "$dir/pipewire" speakers studio

# The test sound on the default output, then on the one Quellar II names (its endpoint's wave
# device, by name), each recorded from its sink's monitor.
for output in speakers studio; do
  if [ "$output" = studio ]; then
    "${emulator[@]}" reg add 'HKCU\Software\VB and VBA Program Settings\Quellar II\Settings' \
      /v SoundCardName /d studio /f >/dev/null 2>&1 || true
  fi
  rm -rf "$dir/out" && mkdir "$dir/out"
  start_recording "$output" "$dir/recording.raw"
  "${emulator[@]}" "$program" --report --name "Jane Q Doe" --problem "No sound" --test-sound \
    --heard no --output-dir "$windir" --format json >/dev/null 2>"$dir/stderr" || { cat "$dir/stderr"; exit 1; }
  stop_recording 192000  # a second at 48000 Hz in stereo
  json=$(ls "$dir"/out/*.json)
  python3 - "$json" <<'PY'
import json, sys
findings = json.load(open(sys.argv[1], encoding="utf-8"))["Findings"]
said = [f for f in findings if f["Rule"].startswith("sound.test")]
for f in said:
    print(f"{f['Level']} ({f['Rule']}): {f['Text']}")
sys.exit(0 if [f["Rule"] for f in said] == ["sound.test-not-heard"] else 1)
PY
  measured=$(python3 "$(dirname "$0")/../support/tone_check.py" "$dir/recording.raw") ||
    { echo "$output under Wine: $measured"; exit 1; }
  echo "$output under Wine: $measured"
done
echo "sound under Wine: ok"
