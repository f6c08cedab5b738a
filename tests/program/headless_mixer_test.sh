#!/usr/bin/env bash
# The built program's report on a private PulseAudio daemon with null devices: section 5 lists the
# sound server's mixer with the figures pactl gives; without the daemon the section is absent and
# nothing but the report path reaches the terminal.
set -euo pipefail
program=$1
command -v pulseaudio >/dev/null && command -v pactl >/dev/null || { echo "skipped: no PulseAudio (pulseaudio, pactl)"; exit 77; }
dir=$(mktemp -d)
daemon=
cleanup() {
  if [ -n "$daemon" ]; then kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST

mkdir -p "$dir/run" "$dir/config/alsa" "$dir/out"
export XDG_RUNTIME_DIR=$dir/run XDG_CONFIG_HOME=$dir/config PULSE_CLIENTCONFIG=$dir/client.conf
unset PULSE_SERVER
echo "autospawn = no" > "$dir/client.conf"
printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' > "$dir/config/alsa/asoundrc"
cat > "$dir/daemon.pa" <<'PA'
load-module module-native-protocol-unix auth-anonymous=1
load-module module-null-sink sink_name=first
load-module module-null-sink sink_name=second
load-module module-null-source source_name=microphone
set-default-sink first
set-default-source microphone
PA

pulseaudio -n -F "$dir/daemon.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no 2>/dev/null &
daemon=$!
# Ready when pactl gets an answer; a loaded machine can take several seconds.
ready=
for _ in $(seq 400); do
  [ "$(pactl get-default-sink 2>/dev/null)" = first ] && { ready=yes; break; }
  sleep 0.05
done
[ -n "$ready" ] || { echo "the daemon did not come up"; exit 1; }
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

kill "$daemon"; wait "$daemon" 2>/dev/null || true; daemon=
rm -f "$dir/out"/*
"$program" --report --name Jane --problem "No sound" --output-dir "$dir/out" > "$dir/stdout" 2> "$dir/stderr"
report=$(cat "$dir/stdout")
! grep -q "Sound Card Mixer" "$report" || { echo "section 5 without a sound device"; exit 1; }
# Standard error holds the findings' count alone.
[ "$(grep -cv '^Findings: \|^No problems found\.$' "$dir/stderr")" -eq 0 ] || { echo "stderr: $(cat "$dir/stderr")"; exit 1; }
[ "$(wc -l < "$dir/stdout")" -eq 1 ] || { echo "stdout: $(cat "$dir/stdout")"; exit 1; }
echo "headless mixer report: ok"
