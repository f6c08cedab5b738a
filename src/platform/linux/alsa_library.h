#pragma once
// alsa-lib, loaded with dlopen when the sound devices are first asked for: the window's start
// does not wait for it, and a machine without it lists no sound devices instead of not starting.

#include <alsa/asoundlib.h>

#include <memory>

#include "platform/linux/loaded_library.h"

namespace profiler {

// The alsa-lib functions the sound devices are read with, and a sound played through.
#define PROFILER_ALSA_FUNCTIONS(X)                \
  X(snd_card_get_name)                            \
  X(snd_card_next)                                \
  X(snd_ctl_card_info)                            \
  X(snd_ctl_card_info_get_name)                   \
  X(snd_ctl_card_info_sizeof)                     \
  X(snd_ctl_close)                                \
  X(snd_ctl_open)                                 \
  X(snd_ctl_pcm_info)                             \
  X(snd_ctl_pcm_next_device)                      \
  X(snd_ctl_rawmidi_info)                         \
  X(snd_ctl_rawmidi_next_device)                  \
  X(snd_ctl_type)                                 \
  X(snd_lib_error_set_handler)                    \
  X(snd_mixer_attach)                             \
  X(snd_mixer_close)                              \
  X(snd_mixer_elem_next)                          \
  X(snd_mixer_first_elem)                         \
  X(snd_mixer_handle_events)                      \
  X(snd_mixer_load)                               \
  X(snd_mixer_open)                               \
  X(snd_mixer_selem_get_capture_switch)           \
  X(snd_mixer_selem_get_capture_volume)           \
  X(snd_mixer_selem_get_capture_volume_range)     \
  X(snd_mixer_selem_get_enum_item)                \
  X(snd_mixer_selem_get_enum_item_name)           \
  X(snd_mixer_selem_get_enum_items)               \
  X(snd_mixer_selem_get_index)                    \
  X(snd_mixer_selem_get_name)                     \
  X(snd_mixer_selem_get_playback_switch)          \
  X(snd_mixer_selem_get_playback_volume)          \
  X(snd_mixer_selem_get_playback_volume_range)    \
  X(snd_mixer_selem_has_capture_channel)          \
  X(snd_mixer_selem_has_capture_switch)           \
  X(snd_mixer_selem_has_capture_switch_exclusive) \
  X(snd_mixer_selem_has_capture_volume)           \
  X(snd_mixer_selem_has_common_switch)            \
  X(snd_mixer_selem_has_common_volume)            \
  X(snd_mixer_selem_has_playback_channel)         \
  X(snd_mixer_selem_has_playback_switch)          \
  X(snd_mixer_selem_has_playback_volume)          \
  X(snd_mixer_selem_is_active)                    \
  X(snd_mixer_selem_is_enum_capture)              \
  X(snd_mixer_selem_is_enumerated)                \
  X(snd_mixer_selem_register)                     \
  X(snd_mixer_selem_set_capture_switch_all)       \
  X(snd_mixer_selem_set_capture_volume)           \
  X(snd_mixer_selem_set_enum_item)                \
  X(snd_mixer_selem_set_playback_switch_all)      \
  X(snd_mixer_selem_set_playback_volume)          \
  X(snd_pcm_info_get_name)                        \
  X(snd_pcm_info_set_device)                      \
  X(snd_pcm_info_set_stream)                      \
  X(snd_pcm_info_set_subdevice)                   \
  X(snd_pcm_info_sizeof)                          \
  X(snd_pcm_close)                                \
  X(snd_pcm_drain)                                \
  X(snd_pcm_nonblock)                             \
  X(snd_pcm_open)                                 \
  X(snd_pcm_recover)                              \
  X(snd_pcm_set_params)                           \
  X(snd_pcm_writei)                               \
  X(snd_rawmidi_info_get_name)                    \
  X(snd_rawmidi_info_get_subdevice_name)          \
  X(snd_rawmidi_info_get_subdevices_count)        \
  X(snd_rawmidi_info_set_device)                  \
  X(snd_rawmidi_info_set_stream)                  \
  X(snd_rawmidi_info_set_subdevice)               \
  X(snd_rawmidi_info_sizeof)                      \
  X(snd_strerror)

struct AlsaLibrary {
  PROFILER_ALSA_FUNCTIONS(PROFILER_FUNCTION_POINTER)
};

/// alsa-lib with its error printing to standard error silenced, loaded once for the run; nullptr
/// when libasound.so.2, or one of the functions, is missing.
const AlsaLibrary* alsaLibrary();
/// The same from the library of the given file name (tests name others); each call loads it.
std::unique_ptr<const AlsaLibrary> loadAlsaLibrary(const char* name);

}  // namespace profiler
