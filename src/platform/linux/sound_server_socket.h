#pragma once
// Whether a sound server that speaks the pulse protocol should be there to ask: its socket, or a
// server named in the environment. Asking libpulse (directly, or through ALSA's pulse plugin)
// loads some twenty libraries even when nothing answers, so callers look here first.

namespace profiler {

struct SoundServerSocket {
  bool found = false;     ///< $PULSE_SERVER is set, or a pulse or PipeWire socket exists
  bool pulse = false;     ///< a pulse socket (PulseAudio's, or pipewire-pulse's) is among them
  bool pipeWire = false;  ///< PipeWire's own socket is among them
};

/// $PULSE_SERVER, $XDG_RUNTIME_DIR/pulse/native, $XDG_RUNTIME_DIR/pipewire-0, /run/pulse/native
/// (the system-wide daemon's) on the running system. A socket left by a daemon that has died
/// counts as found: it says a server should be answering.
SoundServerSocket findSoundServerSocket();

}  // namespace profiler
