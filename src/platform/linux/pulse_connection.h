#pragma once
// One connection to the sound server: libpulse's main loop and its context, made and freed
// together. libpulse calls back on the thread that dispatches the loop only.

#include "platform/linux/pulse_library.h"

namespace profiler {

class PulseConnection {
 public:
  explicit PulseConnection(const PulseLibrary& pulse) : pulse_(pulse) {
    loop_ = pulse_.pa_mainloop_new();
    if (loop_ != nullptr) {
      context_ = pulse_.pa_context_new(pulse_.pa_mainloop_get_api(loop_), "Computer Profiler");
    }
  }
  ~PulseConnection() {
    if (context_ != nullptr) {
      // Disconnecting reports a state change; nothing is left to hear it.
      pulse_.pa_context_set_state_callback(context_, nullptr, nullptr);
      pulse_.pa_context_disconnect(context_);
      pulse_.pa_context_unref(context_);
    }
    if (loop_ != nullptr) pulse_.pa_mainloop_free(loop_);
  }
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

 protected:
  const PulseLibrary& pulse_;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
};

}  // namespace profiler
