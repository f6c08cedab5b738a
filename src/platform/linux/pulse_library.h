#pragma once
// libpulse, loaded with dlopen when the sound server is first asked: PulseAudio and PipeWire's
// pulse server both speak its protocol. A machine without it, or without a server, still runs.

#include <pulse/pulseaudio.h>

#include <memory>

#include "platform/linux/loaded_library.h"

namespace profiler {

// The libpulse functions the sound server is asked with, and its devices changed and played on.
#define PROFILER_PULSE_FUNCTIONS(X)       \
  X(pa_context_connect)                   \
  X(pa_context_disconnect)                \
  X(pa_context_errno)                     \
  X(pa_context_get_card_info_list)        \
  X(pa_context_get_server_info)           \
  X(pa_context_get_sink_info_list)        \
  X(pa_context_get_source_info_list)      \
  X(pa_context_get_state)                 \
  X(pa_context_new)                       \
  X(pa_context_set_sink_mute_by_name)     \
  X(pa_context_set_sink_volume_by_name)   \
  X(pa_context_set_source_mute_by_name)   \
  X(pa_context_set_source_volume_by_name) \
  X(pa_context_set_state_callback)        \
  X(pa_context_unref)                     \
  X(pa_mainloop_dispatch)                 \
  X(pa_mainloop_free)                     \
  X(pa_mainloop_get_api)                  \
  X(pa_mainloop_new)                      \
  X(pa_mainloop_poll)                     \
  X(pa_mainloop_prepare)                  \
  X(pa_operation_get_state)               \
  X(pa_operation_unref)                   \
  X(pa_proplist_gets)                     \
  X(pa_stream_connect_playback)           \
  X(pa_stream_disconnect)                 \
  X(pa_stream_drain)                      \
  X(pa_stream_get_device_name)            \
  X(pa_stream_get_state)                  \
  X(pa_stream_new)                        \
  X(pa_stream_set_state_callback)         \
  X(pa_stream_set_write_callback)         \
  X(pa_stream_unref)                      \
  X(pa_stream_write)                      \
  X(pa_strerror)

struct PulseLibrary {
  PROFILER_PULSE_FUNCTIONS(PROFILER_FUNCTION_POINTER)
};

/// libpulse, loaded once for the run; a failure saying why when libpulse.so.0, or one of the
/// functions, is missing.
Expected<const PulseLibrary*> pulseLibrary();
/// The same from the library of the given file name (tests name others); each call loads it.
Expected<std::unique_ptr<const PulseLibrary>> loadPulseLibrary(const char* name);

}  // namespace profiler
