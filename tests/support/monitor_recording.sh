# Sourced by the program tests that record what a sound server plays.
# start_recording SINK FILE: parec on the sink's monitor (s16le, 48000 Hz, 2 channels) into FILE,
# in 20 ms pieces so that what it heard is in the file soon; returns once parec has its stream.
# stop_recording [BYTES]: waits (bounded) until FILE holds BYTES, then ends parec; safe to call
# twice. recorder holds parec's process id meanwhile.
recorder=
start_recording() {
  recording=$2
  local before
  before=$(pactl list short source-outputs | wc -l)
  parec -d "$1.monitor" --format=s16le --rate=48000 --channels=2 --raw --latency-msec=20 \
    > "$recording" &
  recorder=$!
  local _
  for _ in $(seq 200); do
    [ "$(pactl list short source-outputs | wc -l)" -gt "$before" ] && return 0
    sleep 0.05
  done
  echo "parec did not start recording"
  return 1
}

stop_recording() {
  [ -n "$recorder" ] || return 0
  local bytes=${1:-0} _
  for _ in $(seq 100); do
    [ "$(stat -c %s "$recording")" -ge "$bytes" ] && break
    sleep 0.05
  done
  kill "$recorder" 2>/dev/null || true
  wait "$recorder" 2>/dev/null || true
  recorder=
}
