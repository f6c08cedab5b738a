# Sourced by the program tests that need a sound server of their own.
# start_private_pulse DIR SINK...: a PulseAudio daemon under DIR (its runtime and configuration
# folders, with ALSA's default devices going through it), a null sink for each name (the first is
# the default) and a null source "microphone"; pulse_daemon holds its process id once it answers.
# A SINK may be NAME:DESCRIPTION (no blanks), the name the desktop's sound settings show.
# stop_private_pulse ends it; it is safe to call twice.
start_private_pulse() {
  local dir=$1
  shift
  mkdir -p "$dir/run" "$dir/config/alsa"
  export XDG_RUNTIME_DIR=$dir/run XDG_CONFIG_HOME=$dir/config PULSE_CLIENTCONFIG=$dir/client.conf
  unset PULSE_SERVER
  echo "autospawn = no" > "$dir/client.conf"
  printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' > "$dir/config/alsa/asoundrc"
  {
    echo "load-module module-native-protocol-unix auth-anonymous=1"
    local sink
    for sink in "$@"; do
      if [ "${sink#*:}" != "$sink" ]; then
        echo "load-module module-null-sink sink_name=${sink%%:*} sink_properties=device.description=${sink#*:}"
      else
        echo "load-module module-null-sink sink_name=$sink"
      fi
    done
    echo "load-module module-null-source source_name=microphone"
    echo "set-default-sink ${1%%:*}"
    echo "set-default-source microphone"
  } > "$dir/daemon.pa"
  pulseaudio -n -F "$dir/daemon.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no 2>/dev/null &
  pulse_daemon=$!
  # Ready when pactl gets an answer; a loaded machine can take several seconds.
  local _
  for _ in $(seq 400); do
    [ "$(pactl get-default-sink 2>/dev/null)" = "${1%%:*}" ] && return 0
    sleep 0.05
  done
  echo "the sound daemon did not come up"
  return 1
}

stop_private_pulse() {
  if [ -n "${pulse_daemon:-}" ]; then
    kill "$pulse_daemon" 2>/dev/null || true
    wait "$pulse_daemon" 2>/dev/null || true
  fi
  pulse_daemon=
}
