// The multimedia service on Windows: winmm, call for call.
#include "platform/multimedia/multimedia_win32.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/control_value_mark.h"
#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

// Keeps winmm's result number in the message, beside the name of the call that returned it.
PlatformError mmFailure(const char* call, MMRESULT result) {
  return failure(ErrorKind::Failed, win32::failedWithCode(call, result));
}

// A MixerHandle here is the HMIXER itself as an integer, with no table in between; openMixer makes
// the opposite cast.
HMIXER asHandle(MixerHandle mixer) { return reinterpret_cast<HMIXER>(mixer); }

// Works for the five device kinds because their GetDevCaps calls share one shape (number,
// structure, size) and their structures all have szPname. Caps must be named by the caller, as it
// cannot be deduced; Call is deduced.
template <class Caps, class Call>
Expected<std::string> productName(Call call, UINT index) {
  Caps caps{};
  MMRESULT result = call(index, &caps, sizeof caps);
  if (result != MMSYSERR_NOERROR) return mmFailure("GetDevCaps", result);
  return win32::utf8FromAnsiField(caps.szPname);
}

// The flag decides which members winmm reads: a destination query uses dwDestination alone, a
// source query uses both numbers. cbStruct has to be set before the call, since winmm checks the
// structure by its size.
Expected<MixerLine> lineInfo(MixerHandle mixer, DWORD destination, DWORD source, DWORD flags) {
  MIXERLINEA line{};
  line.cbStruct = sizeof line;
  line.dwDestination = destination;
  line.dwSource = source;
  MMRESULT result = mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(asHandle(mixer)), &line, flags);
  if (result != MMSYSERR_NOERROR) return mmFailure("mixerGetLineInfoA", result);
  // Filled by position, so this list must follow the order of MixerLine's members; the five
  // numbers would swap places without a compile error.
  return MixerLine{line.dwLineID,     line.dwComponentType, line.cChannels,
                   line.cConnections, line.cControls,       win32::utf8FromAnsiField(line.szName)};
}

// An ordinary control has 0 multiple items but still one value per channel: 2 channels with 0
// items give 2 values, with 3 items 6. Widening before the multiplication lets a 64-bit build hold
// products beyond 32 bits.
std::size_t valueCount(const ControlDetailsRequest& request) {
  return std::size_t(request.channels) * std::max<DWORD>(1, request.multipleItems);
}

// The result points into values, which must hold valueCount(request) elements and must not be
// resized or destroyed before the winmm call returns.
MIXERCONTROLDETAILS detailsRequest(const ControlDetailsRequest& request,
                                   std::vector<LONG>& values) {
  MIXERCONTROLDETAILS details{};
  details.cbStruct = sizeof details;
  details.dwControlID = request.controlId;
  details.cChannels = request.channels;
  // Passed on unchanged, 0 included: winmm expects 0 for a control without multiple items, and the
  // max(1, ...) belongs to the array's size alone.
  details.cMultipleItems = request.multipleItems;
  // The size of one value, not of the whole array; winmm works out the total from channels and
  // items.
  details.cbDetails = sizeof(LONG);
  details.paDetails = values.data();
  return details;
}

// The mark for the control's values (win32/control_value_mark), when the request carries the
// control's record: nothing without one, or when no pattern lies outside its bounds, and the values
// are then those of a zeroed array. (The record cannot be looked up here by its id: Wine answers
// MIXER_GETLINECONTROLSF_ONEBYID with another control's record.)
std::optional<std::uint32_t> markFor(const ControlDetailsRequest& request) {
  if (!request.control) return std::nullopt;
  // The signed bounds are handed over as 32-bit patterns, so a minimum of -1 arrives as
  // 0xFFFFFFFF.
  auto bounds = win32::controlBounds(request.control->controlType,
                                     static_cast<std::uint32_t>(request.control->minimum),
                                     static_cast<std::uint32_t>(request.control->maximum));
  if (!bounds) return std::nullopt;
  return win32::unwrittenMark(*bounds);
}

// A lookup offers at most this many control records; a line claims more only when it is broken.
constexpr DWORD kMostControlRecords = 1024;

}  // namespace

// Asks winmm afresh at each call, so a count can be out of date by the time its positions are
// used.
std::uint32_t Win32Multimedia::deviceCount(std::uint32_t kind) {
  switch (kind) {
    case device_kind::kMixer:
      return mixerGetNumDevs();
    case device_kind::kWaveOut:
      return waveOutGetNumDevs();
    case device_kind::kWaveIn:
      return waveInGetNumDevs();
    case device_kind::kMidiOut:
      return midiOutGetNumDevs();
    case device_kind::kMidiIn:
      return midiInGetNumDevs();
    default:
      return 0;
  }
}

// The index is not compared with the count; winmm refuses a number without a device, and its code
// becomes the failure. An unknown kind fails here, whereas deviceCount answers 0.
Expected<std::string> Win32Multimedia::deviceName(std::uint32_t kind, std::uint32_t index) {
  switch (kind) {
    case device_kind::kMixer:
      return productName<MIXERCAPSA>(mixerGetDevCapsA, index);
    case device_kind::kWaveOut:
      return productName<WAVEOUTCAPSA>(waveOutGetDevCapsA, index);
    case device_kind::kWaveIn:
      return productName<WAVEINCAPSA>(waveInGetDevCapsA, index);
    case device_kind::kMidiOut:
      return productName<MIDIOUTCAPSA>(midiOutGetDevCapsA, index);
    case device_kind::kMidiIn:
      return productName<MIDIINCAPSA>(midiInGetDevCapsA, index);
    default:
      return failure(ErrorKind::NotSupported, "unknown device kind");
  }
}

// The device_kind values are winmm's own flags, so openFlags passes straight through: id 1 with
// kWaveOut opens the mixer of wave output 1. The two zeros are the callback and its instance data,
// as no change messages are asked for.
Expected<MixerHandle> Win32Multimedia::openMixer(std::uint32_t id, std::uint32_t openFlags) {
  HMIXER mixer = nullptr;
  MMRESULT result = mixerOpen(&mixer, id, 0, 0, openFlags);
  if (result != MMSYSERR_NOERROR) return mmFailure("mixerOpen", result);
  return reinterpret_cast<MixerHandle>(mixer);
}

// The result of mixerClose is dropped, since the interface has no way to report it.
void Win32Multimedia::closeMixer(MixerHandle mixer) { mixerClose(asHandle(mixer)); }

Expected<std::uint32_t> Win32Multimedia::destinationCount(MixerHandle mixer) {
  // The open mixer's handle stands in for a device number.
  MIXERCAPSA caps{};
  MMRESULT result = mixerGetDevCapsA(mixer, &caps, sizeof caps);
  if (result != MMSYSERR_NOERROR) return mmFailure("mixerGetDevCapsA", result);
  return static_cast<std::uint32_t>(caps.cDestinations);
}

// The 0 is only a filler for the source, which a destination query does not read.
Expected<MixerLine> Win32Multimedia::destinationLine(MixerHandle mixer, std::uint32_t destination) {
  return lineInfo(mixer, destination, 0, MIXER_GETLINEINFOF_DESTINATION);
}

// Sources are numbered within their destination, from 0 to one below the connections that
// destinationLine reports.
Expected<MixerLine> Win32Multimedia::sourceLine(MixerHandle mixer, std::uint32_t destination,
                                                std::uint32_t source) {
  return lineInfo(mixer, destination, source, MIXER_GETLINEINFOF_SOURCE);
}

Expected<MixerControl> Win32Multimedia::lineControl(MixerHandle mixer, std::uint32_t lineId,
                                                    std::uint32_t controlType,
                                                    std::uint32_t recordCount) {
  // The count becomes the array's size: 0 turns into 1, 5 stays 5 and 5000 is cut to 1024. At
  // least one record is needed because the first is read below.
  std::vector<MIXERCONTROLA> records(std::clamp<DWORD>(recordCount, 1, kMostControlRecords));
  MIXERLINECONTROLSA request{};
  request.cbStruct = sizeof request;
  request.dwLineID = lineId;
  request.dwControlType = controlType;
  request.cControls = static_cast<DWORD>(records.size());
  request.cbmxctrl = sizeof(MIXERCONTROLA);
  request.pamxctrl = records.data();
  // Asked by type, winmm takes dwLineID and dwControlType from the request and writes the one
  // match into the first record.
  MMRESULT result = mixerGetLineControlsA(reinterpret_cast<HMIXEROBJ>(asHandle(mixer)), &request,
                                          MIXER_GETLINECONTROLSF_ONEBYTYPE);
  if (result != MMSYSERR_NOERROR) return mmFailure("mixerGetLineControlsA", result);
  const MIXERCONTROLA& c = records.front();
  // Bounds is a union; the signed members are read for each control type. A volume's usual 0 to
  // 65535 reads the same either way.
  return MixerControl{c.dwControlID, c.dwControlType, c.cMultipleItems, c.Bounds.lMinimum,
                      c.Bounds.lMaximum};
}

Expected<std::vector<std::int32_t>> Win32Multimedia::controlValues(
    MixerHandle mixer, const ControlDetailsRequest& request) {
  const std::optional<std::uint32_t> mark = markFor(request);
  // Each place starts as the mark, or as 0 without one, so that what the driver leaves untouched
  // can be recognised after the call.
  std::vector<LONG> values(valueCount(request), static_cast<LONG>(mark.value_or(0)));
  MIXERCONTROLDETAILS details = detailsRequest(request, values);
  MMRESULT result = mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(asHandle(mixer)), &details,
                                            MIXER_GETCONTROLDETAILSF_VALUE);
  // Tested before the search for the mark, because a failed call leaves the array untouched and
  // would otherwise be reported as a driver that gave no value.
  if (result != MMSYSERR_NOERROR) return mmFailure("mixerGetControlDetailsA", result);
  // One marked place is enough to refuse the whole answer: if a driver writes 30000 for the left
  // channel and nothing for the right, the caller gets the failure and not half a result.
  const bool unwritten = mark && std::any_of(values.begin(), values.end(), [&](LONG value) {
                           return static_cast<std::uint32_t>(value) == *mark;
                         });
  if (unwritten) return failure(ErrorKind::Failed, std::string(kDriverGaveNoValue));
  return std::vector<std::int32_t>(values.begin(), values.end());
}

Status Win32Multimedia::setControlValues(MixerHandle mixer, const ControlDetailsRequest& request,
                                         const std::vector<std::int32_t>& given) {
  std::vector<LONG> values(given.begin(), given.end());
  // The array must match the channels and items named in the request, because winmm reads that
  // many values whatever the caller gave. For 2 channels, {500} becomes {500, 0}, and a third
  // value would be cut off.
  values.resize(valueCount(request), 0);
  MIXERCONTROLDETAILS details = detailsRequest(request, values);
  MMRESULT result = mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(asHandle(mixer)), &details,
                                           MIXER_SETCONTROLDETAILSF_VALUE);
  if (result != MMSYSERR_NOERROR) return mmFailure("mixerSetControlDetails", result);
  return Done{};
}

}  // namespace profiler
