#!/usr/bin/env bash
# The Windows program's sound facts under Wine on a healthy private PulseAudio (Wine's winepulse
# driver plays through it): the survey's shape, and a report whose findings raise no sound
# Problem or Warning.
# Usage: sound_win32_test.sh PROGRAM.exe TESTS.exe EMULATOR [EMULATOR ARGS...]
set -euo pipefail
program=$1 tests=$2
shift 2
emulator=("$@")
export LANG=C.UTF-8
dir=$(mktemp -d)
source "$(dirname "$0")/../support/private_pulse.sh"
trap 'stop_private_pulse; rm -rf "$dir"' EXIT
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
echo "sound under Wine: ok"
