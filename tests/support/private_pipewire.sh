# Sourced by the tests that need PipeWire of their own, as private_pulse.sh gives PulseAudio.
# start_private_pipewire DIR SINK...: pipewire, wireplumber and pipewire-pulse under DIR (runtime,
# configuration and state folders, and a D-Bus session bus of their own, which wireplumber needs;
# ALSA's default devices go through the pulse server), a null sink for each name, described by
# that name (the first is the default), and a null source "microphone" as the default input.
# pipewire_daemons holds their process ids (the bus's first) once the pulse server answers with
# the sinks in place; a start that fails ends what it started. stop_private_pipewire ends them; it
# is safe to call twice.
pipewire_daemons=()

start_private_pipewire() {
  local dir=$1
  shift
  mkdir -p "$dir/run" "$dir/config/alsa" "$dir/state"
  # XDG_STATE_HOME: wireplumber keeps the chosen defaults and volumes there between runs.
  export XDG_RUNTIME_DIR=$dir/run PIPEWIRE_RUNTIME_DIR=$dir/run XDG_CONFIG_HOME=$dir/config \
    XDG_STATE_HOME=$dir/state PULSE_CLIENTCONFIG=$dir/client.conf
  unset PULSE_SERVER PIPEWIRE_REMOTE
  echo "autospawn = no" > "$dir/client.conf"
  printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' > "$dir/config/alsa/asoundrc"
  # The bus stays this shell's child, so that stopping it can wait for it.
  dbus-daemon --session --nofork --address="unix:path=$dir/run/bus" > "$dir/dbus.log" 2>&1 &
  pipewire_daemons=($!)
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/run/bus
  local _
  for _ in $(seq 400); do
    [ -S "$dir/run/bus" ] && break
    sleep 0.05
  done
  pipewire > "$dir/pipewire.log" 2>&1 &
  pipewire_daemons+=($!)
  # The session manager and the pulse server give up when PipeWire's socket is not there yet.
  for _ in $(seq 400); do
    [ -S "$dir/run/pipewire-0" ] && break
    sleep 0.05
  done
  # pipewire-pulse gives up when its folder appears between its look and its mkdir, as it does
  # when a client asking (pactl below) makes it first; made here, it is there before both.
  mkdir -p -m 700 "$dir/run/pulse"
  local daemon
  for daemon in wireplumber pipewire-pulse; do
    "$daemon" > "$dir/$daemon.log" 2>&1 &
    pipewire_daemons+=($!)
  done
  for _ in $(seq 400); do
    pactl info 2>/dev/null | grep -q "^Server Name: .*PipeWire" && break
    sleep 0.05
  done
  if ! private_pipewire_devices "$@"; then
    echo "PipeWire did not come up with its sinks (see $dir/*.log)"
    # Nothing is left running for a caller that gives up.
    stop_private_pipewire
    return 1
  fi
}

# The null sinks and the source, made the defaults once the session manager has taken them up.
private_pipewire_devices() {
  local sink _
  for sink in "$@"; do
    pactl load-module module-null-sink sink_name="$sink" \
      sink_properties="device.description=$sink" > /dev/null || return 1
  done
  pactl load-module module-null-sink sink_name=microphone media.class=Audio/Source/Virtual \
    sink_properties=device.description=microphone > /dev/null || return 1
  for _ in $(seq 400); do
    pactl set-default-sink "$1" 2>/dev/null && pactl set-default-source microphone 2>/dev/null &&
      [ "$(pactl get-default-sink 2>/dev/null)" = "$1" ] &&
      [ "$(pactl get-default-source 2>/dev/null)" = microphone ] && return 0
    sleep 0.05
  done
  return 1
}

stop_private_pipewire() {
  local daemon index
  # The pulse server first, the bus last: each goes while what it talks to is still there.
  for ((index = ${#pipewire_daemons[@]} - 1; index >= 0; index--)); do
    daemon=${pipewire_daemons[index]}
    kill "$daemon" 2>/dev/null || true
    wait "$daemon" 2>/dev/null || true
  done
  pipewire_daemons=()
}
