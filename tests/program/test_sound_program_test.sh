#!/usr/bin/env bash
# The test sound and the sound fixes of the built program on a private PulseAudio: the tone is
# recorded from the output's monitor while --test-sound plays it, and must be there (its length,
# level and frequency); "--heard no" makes it a Problem naming the output. A muted output at 0 and
# a muted input are mended by --fix, as pactl reads them back, and said on standard error and in
# the report. A server that stops answering is a finding that says so; without any, the tone goes
# to ALSA's default device.
# Usage: test_sound_program_test.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
support=$(dirname "$0")/../support
for tool in pulseaudio pactl parec python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
dir=$(mktemp -d)
source "$support/private_pulse.sh"
source "$support/refused_port.sh"
source "$support/monitor_recording.sh"
cleanup() {
  stop_recording
  stop_private_pulse
  rm -rf "$dir"
}
trap cleanup EXIT
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST HOME=$dir LANG=C.UTF-8
start_private_pulse "$dir/pulse" speakers:Speakers studio:Studio_Out
failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

# findings JSON: "LEVEL RULE: TEXT" for each finding of the JSON report.
findings() {
  python3 -c '
import json, sys
for f in json.load(open(sys.argv[1], encoding="utf-8"))["Findings"]:
    print(f["Level"], f["Rule"] + ":", f["Text"])' "$1"
}

# report ARGS...: a run into a fresh folder; its JSON report's path is in $json, its text's in
# $text, its standard error in $dir/stderr.
report() {
  rm -rf "$dir/out"
  mkdir "$dir/out"
  "$program" --report --name Jane --problem "No sound" --format json --output-dir "$dir/out" \
    "$@" > "$dir/stdout" 2> "$dir/stderr" || { fail "the run with $* failed: $(cat "$dir/stderr")"; return 1; }
  json=$(ls "$dir"/out/*.json)
  text=$(ls "$dir"/out/*.txt)
}

# A tone's second at 48000 Hz in stereo: what a recording of it holds at least.
tone_bytes=192000
# The default output, then the one Quellar II names.
for output in speakers studio; do
  rm -f "$XDG_CONFIG_HOME/Quellar II.ini"
  shown=Speakers
  if [ "$output" = studio ]; then
    shown=Studio_Out
    printf '[Settings]\r\nVersion=2.0.3\r\nSoundCardName=Studio_Out\r\n' > "$XDG_CONFIG_HOME/Quellar II.ini"
  fi
  start_recording "$output" "$dir/recording.raw"
  report --test-sound --heard no || continue
  stop_recording "$tone_bytes"
  measured=$(python3 "$support/tone_check.py" "$dir/recording.raw") || fail "$shown: the recording does not hold the tone"
  echo "$shown: $measured"
  grep -qx "Problem sound.test-not-heard: The test sound played on '$shown' was not heard\..*" \
    <(findings "$json") || { fail "$shown: no finding that it was not heard"; findings "$json"; }
  grep -q "was not heard" "$text" || fail "$shown: the text report does not say it was not heard"
done
rm -f "$XDG_CONFIG_HOME/Quellar II.ini"

# Nothing plays on the other output while one plays.
start_recording studio "$dir/recording.raw"
report --test-sound --heard yes || true
stop_recording 0
python3 "$support/tone_check.py" "$dir/recording.raw" > /dev/null && fail "the tone was heard on the output not asked for"
grep -qx "Note sound.test-heard: The test sound played on 'Speakers' was heard\." <(findings "$json") ||
  fail "no note that it was heard"

# Muted at 0, and a muted input: mended, and read back so.
pactl set-sink-mute speakers 1
pactl set-sink-volume speakers 0
pactl set-source-mute microphone 1
input=$(pactl -f json list sources | python3 -c '
import json, sys
print([s["description"] for s in json.load(sys.stdin) if s["name"] == "microphone"][0])')
report --fix
[ "$(pactl get-sink-mute speakers)" = "Mute: no" ] || fail "the output is still muted"
[ "$(pactl get-source-mute microphone)" = "Mute: no" ] || fail "the input is still muted"
volume=$(pactl get-sink-volume speakers | grep -o '[0-9]*%' | tr '\n' ' ')
[ "$volume" = "50% 50% " ] || fail "the output is at $volume, not 50 %"
for said in "'Speakers' was muted; it is unmuted now." "'Speakers' was at 0 %; it is at 50 % now." \
  "'$input' was muted; it is unmuted now."; do
  grep -qxF "$said" "$dir/stderr" || fail "standard error does not say: $said"
done
grep -q "unmuted 'Speakers'" "$text" || fail "the report does not say the output was unmuted"
grep -q "sound.device-muted" <(findings "$json") || fail "the report no longer says it was muted"

# Nothing left to mend: --fix changes nothing and says nothing.
report --fix
grep -q "now\.$" "$dir/stderr" && fail "a second --fix changed something: $(cat "$dir/stderr")"

# A server that has gone: the test sound cannot play, and says why.
stop_private_pulse
report --test-sound --heard yes || true
grep -q "sound.test-failed: The test sound could not be played on '.*': .*" <(findings "$json") ||
  { fail "no finding that the test sound could not play"; findings "$json"; }

# No sound server at all: the tone goes to ALSA's default device, here a file the file plugin
# writes what it is given to.
mkdir -p "$dir/bare-run"
printf 'pcm.!default {\n  type file\n  slave.pcm { type null }\n  file "%s"\n  format "raw"\n}\n' \
  "$dir/played.raw" > "$dir/alsa.conf"
XDG_RUNTIME_DIR=$dir/bare-run ALSA_CONFIG_PATH=$dir/alsa.conf report --test-sound --heard yes || true
measured=$(python3 "$support/tone_check.py" "$dir/played.raw") || fail "ALSA: the file does not hold the tone"
echo "ALSA: $measured"
grep -qx "Note sound.test-heard: The test sound played on 'the default output' was heard\." \
  <(findings "$json") || { fail "ALSA: no note that it was heard"; findings "$json"; }

[ "$failures" -eq 0 ] && echo "test sound and fixes: ok"
exit $((failures > 0))
