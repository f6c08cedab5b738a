/*
 * Lists the Core Audio playback and recording devices, and names, mutes or sets the channel levels
 * of a single one. Listing reads the default id of both flows first, then turns the enumerated
 * devices into SoundDevice values, leaving out those whose flow or state cannot be read. Names,
 * levels and rates that cannot be read stay empty or unknown and do not fail the list. The calls
 * on a single device take its id string and look it up afresh, so no COM interface is kept between
 * calls.
 */
#include "platform/win32/audio_endpoints.h"

// initguid.h first: MinGW-w64's uuid library lacks the property keys of the headers after it
// (PKEY_Device_FriendlyName, PKEY_AudioEngine_DeviceFormat...), so this file defines them. The
// interfaces are named by __uuidof, which their headers declare.
// clang-format off
#include <initguid.h>
#include <windows.h>
#include <objbase.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <audioclient.h>
#include <functiondiscoverykeys_devpkey.h>
#include <mmreg.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler::win32 {
namespace {

// HRESULT is signed and its failures are negative; the cast keeps the bits, so E_NOTIMPL is passed
// on as 0x80004001.
PlatformError comFailure(const char* call, HRESULT result) {
  return failure(ErrorKind::Failed, failedWithCode(call, static_cast<std::uint32_t>(result)));
}

// A text the COM call allocated, freed at its end.
std::string takeText(LPWSTR text) {
  if (text == nullptr) return {};
  std::string utf8 = utf8FromWide(text);
  CoTaskMemFree(text);
  return utf8;
}

// An id that cannot be read becomes an empty string, which audioEndpoints() must not take for a
// match with a missing default.
std::string idOf(IMMDevice& device) {
  LPWSTR id = nullptr;
  return SUCCEEDED(device.GetId(&id)) ? takeText(id) : std::string();
}

// Gives an empty string when the property is missing or is not wide text. The text is copied
// before PropVariantClear, which frees the memory the value points to.
std::string textProperty(IPropertyStore& store, const PROPERTYKEY& key) {
  PROPVARIANT value;
  PropVariantInit(&value);
  std::string text;
  if (SUCCEEDED(store.GetValue(key, &value)) && value.vt == VT_LPWSTR && value.pwszVal) {
    text = utf8FromWide(value.pwszVal);
  }
  PropVariantClear(&value);
  return text;
}

// The engine's shared-mode format of the device, as the sound settings' "Default Format" shows it.
std::optional<std::uint32_t> storedSampleRate(IPropertyStore& store) {
  PROPVARIANT value;
  PropVariantInit(&value);
  std::optional<std::uint32_t> rate;
  if (SUCCEEDED(store.GetValue(PKEY_AudioEngine_DeviceFormat, &value)) && value.vt == VT_BLOB &&
      value.blob.pBlobData != nullptr && value.blob.cbSize >= sizeof(WAVEFORMATEX)) {
    // Only the fixed WAVEFORMATEX header is copied; a longer blob, such as an extensible format,
    // begins with the same header, so the rate is read alike.
    WAVEFORMATEX format;  // the blob need not be aligned for it
    std::memcpy(&format, value.blob.pBlobData, sizeof format);
    if (format.nSamplesPerSec != 0) rate = format.nSamplesPerSec;
  }
  PropVariantClear(&value);
  return rate;
}

// The fallback for an active device with no stored format. The client is only asked for its mix
// format and never initialized, so no stream is opened; a rate of 0 counts as unknown.
std::optional<std::uint32_t> mixSampleRate(IMMDevice& device) {
  ComPtr<IAudioClient> client;
  if (FAILED(device.Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, client.outVoid()))) {
    return std::nullopt;
  }
  WAVEFORMATEX* format = nullptr;
  if (FAILED(client->GetMixFormat(&format)) || format == nullptr) return std::nullopt;
  std::optional<std::uint32_t> rate;
  if (format->nSamplesPerSec != 0) rate = format->nSamplesPerSec;
  // GetMixFormat allocates the structure for the caller, so the rate is copied out before it is
  // freed.
  CoTaskMemFree(format);
  return rate;
}

// Matches exactly one state flag; any other value gives nothing, and endpoint() then drops the
// device.
std::optional<SoundDeviceState> stateOf(DWORD state) {
  switch (state) {
    case DEVICE_STATE_ACTIVE:
      return SoundDeviceState::Active;
    case DEVICE_STATE_UNPLUGGED:
      return SoundDeviceState::Unplugged;
    case DEVICE_STATE_DISABLED:
      return SoundDeviceState::Disabled;
    case DEVICE_STATE_NOTPRESENT:
      return SoundDeviceState::Absent;
    default:
      return std::nullopt;
  }
}

// Mute and each channel's level. A call the system does not implement leaves its value unknown:
// Wine answers E_NOTIMPL for the channel count and levels.
void readLevels(IMMDevice& device, SoundDevice& out) {
  ComPtr<IAudioEndpointVolume> volume;
  if (FAILED(
          device.Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr, volume.outVoid()))) {
    return;
  }
  BOOL muted = FALSE;
  if (SUCCEEDED(volume->GetMute(&muted))) out.muted = muted != FALSE;
  UINT channels = 0;
  if (FAILED(volume->GetChannelCount(&channels)) || channels == 0) return;
  // Gathered apart from the device and stored only after the last channel, so a failure midway
  // leaves the levels unknown instead of a list too short for the channels. A scalar of 0.25 is
  // stored as 25. The negated range test also rejects NaN, for which both comparisons are false.
  std::vector<double> percent;
  for (UINT c = 0; c < channels; ++c) {
    float level = 0;
    // A level outside the scalar's 0..1 is no level: unknown, as a failed call is.
    if (FAILED(volume->GetChannelVolumeLevelScalar(c, &level)) || !(level >= 0 && level <= 1)) {
      return;
    }
    percent.push_back(double(level) * 100);
  }
  out.channelPercent = std::move(percent);
}

// Empty when the flow has no default device, as on a machine without a microphone. The default is
// the one for the console role; the communications role can have another.
std::string defaultId(IMMDeviceEnumerator& enumerator, EDataFlow flow) {
  ComPtr<IMMDevice> device;
  if (FAILED(enumerator.GetDefaultAudioEndpoint(flow, eConsole, device.out()))) return {};
  return idOf(*device.get());
}

// Keeps the other names free of blanks and repeats. It compares with device.name, so that must be
// filled in first, as readNames() does.
void addOtherName(SoundDevice& device, std::string name) {
  if (name.empty() || name == device.name) return;
  for (const std::string& known : device.otherNames) {
    if (known == name) return;
  }
  device.otherNames.push_back(std::move(name));
}

// Leaves the names and the rate as they were when the property store cannot be opened.
void readNames(IMMDevice& device, SoundDevice& out) {
  ComPtr<IPropertyStore> store;
  if (FAILED(device.OpenPropertyStore(STGM_READ, store.out()))) return;
  out.name = textProperty(*store.get(), PKEY_Device_FriendlyName);
  addOtherName(out, textProperty(*store.get(), PKEY_Device_DeviceDesc));
  addOtherName(out, textProperty(*store.get(), PKEY_DeviceInterface_FriendlyName));
  out.sampleRate = storedSampleRate(*store.get());
}

std::optional<SoundDevice> endpoint(IMMDevice& device) {
  SoundDevice out;
  out.layer = SoundLayer::Endpoint;
  out.id = idOf(device);
  ComPtr<IMMEndpoint> flowOf;
  EDataFlow flow = eRender;
  // An endpoint that names no flow is neither an output nor an input.
  if (FAILED(device.QueryInterface(__uuidof(IMMEndpoint), flowOf.outVoid())) ||
      FAILED(flowOf->GetDataFlow(&flow)) || (flow != eRender && flow != eCapture)) {
    return std::nullopt;
  }
  out.flow = flow == eRender ? SoundFlow::Playback : SoundFlow::Recording;
  // A device whose state cannot be read is left out rather than called present or absent.
  DWORD state = 0;
  if (FAILED(device.GetState(&state)) || !stateOf(state)) return std::nullopt;
  out.state = *stateOf(state);
  readNames(device, out);
  // Without a friendly name the first other name takes its place and leaves the list, so that it
  // does not appear twice: with others "Speakers" and "USB Audio", the name becomes "Speakers" and
  // only "USB Audio" remains.
  if (out.name.empty() && !out.otherNames.empty()) {
    out.name = out.otherNames.front();
    out.otherNames.erase(out.otherNames.begin());
  }
  // Levels and the mix format are asked of active devices only, since Core Audio cannot activate
  // these interfaces on an unplugged, disabled or absent one. The stored rate, when there is one,
  // wins over the mix rate.
  if (out.state == SoundDeviceState::Active) {
    readLevels(device, out);
    if (!out.sampleRate) out.sampleRate = mixSampleRate(device);
  }
  return out;
}

}  // namespace

Expected<std::vector<SoundDevice>> audioEndpoints() {
  ComPtr<IMMDeviceEnumerator> enumerator;
  HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                    __uuidof(IMMDeviceEnumerator), enumerator.outVoid());
  if (FAILED(result)) return comFailure("CoCreateInstance(MMDeviceEnumerator)", result);
  ComPtr<IMMDeviceCollection> collection;
  result = enumerator->EnumAudioEndpoints(eAll, DEVICE_STATEMASK_ALL, collection.out());
  if (FAILED(result)) return comFailure("IMMDeviceEnumerator::EnumAudioEndpoints", result);
  UINT count = 0;
  result = collection->GetCount(&count);
  if (FAILED(result)) return comFailure("IMMDeviceCollection::GetCount", result);

  const std::string defaultPlayback = defaultId(*enumerator.get(), eRender);
  const std::string defaultRecording = defaultId(*enumerator.get(), eCapture);
  std::vector<SoundDevice> devices;
  for (UINT i = 0; i < count; ++i) {
    // Declared inside the loop because out() hands over the bare pointer without releasing what it
    // holds; each pass needs an empty one.
    ComPtr<IMMDevice> device;
    if (FAILED(collection->Item(i, device.out()))) continue;
    std::optional<SoundDevice> found = endpoint(*device.get());
    if (!found) continue;
    const std::string& ofFlow =
        found->flow == SoundFlow::Playback ? defaultPlayback : defaultRecording;
    // The check for an empty id matters: a device with an unreadable id would otherwise equal the
    // empty default id of a flow that has none.
    found->isDefault = !found->id.empty() && found->id == ofFlow;
    devices.push_back(std::move(*found));
  }
  return devices;
}

namespace {

PlatformError notImplemented(const char* call) {
  return failure(ErrorKind::NotSupported,
                 std::string("the system does not implement ") + call + " (E_NOTIMPL)");
}

// The device holds its own reference, so it outlives the enumerator released on return. An unknown
// id is told apart as NotFound; other errors keep their code.
Expected<ComPtr<IMMDevice>> deviceOf(const std::string& id) {
  ComPtr<IMMDeviceEnumerator> enumerator;
  HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                    __uuidof(IMMDeviceEnumerator), enumerator.outVoid());
  if (FAILED(result)) return comFailure("CoCreateInstance(MMDeviceEnumerator)", result);
  ComPtr<IMMDevice> device;
  result = enumerator->GetDevice(wideFromUtf8(id).c_str(), device.out());
  // Windows answers E_NOTFOUND for an id it does not know; Wine E_INVALIDARG.
  if (result == E_NOTFOUND || result == HRESULT_FROM_WIN32(ERROR_NOT_FOUND) ||
      result == E_INVALIDARG) {
    return failure(ErrorKind::NotFound, "the system has no such sound device");
  }
  if (FAILED(result)) return comFailure("IMMDeviceEnumerator::GetDevice", result);
  return device;
}

// Errors from the lookup pass through unchanged, so callers still see NotFound for an unknown id.
Expected<ComPtr<IAudioEndpointVolume>> volumeOf(const std::string& id) {
  Expected<ComPtr<IMMDevice>> device = deviceOf(id);
  if (!device) return device.error();
  ComPtr<IAudioEndpointVolume> volume;
  HRESULT result =
      (*device)->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr, volume.outVoid());
  if (FAILED(result)) return comFailure("IMMDevice::Activate(IAudioEndpointVolume)", result);
  return volume;
}

}  // namespace

Expected<std::string> endpointName(const std::string& id) {
  Expected<ComPtr<IMMDevice>> device = deviceOf(id);
  if (!device) return device.error();
  // A scratch device: readNames() fills in more than the name, and the rest is dropped.
  SoundDevice named;
  readNames(*device->get(), named);
  if (named.name.empty()) return failure(ErrorKind::NotFound, "the sound device has no name");
  return named.name;
}

Status setEndpointMuted(const std::string& id, bool muted) {
  Expected<ComPtr<IAudioEndpointVolume>> volume = volumeOf(id);
  if (!volume) return volume.error();
  HRESULT result = (*volume)->SetMute(muted ? TRUE : FALSE, nullptr);
  if (result == E_NOTIMPL) return notImplemented("IAudioEndpointVolume::SetMute");
  // FAILED is tested, not inequality with S_OK, because SetMute answers S_FALSE, a success, when
  // the mute was already as asked.
  if (FAILED(result)) return comFailure("IAudioEndpointVolume::SetMute", result);
  return Done{};
}

Status setEndpointChannelPercent(const std::string& id, const std::vector<double>& percent) {
  Expected<ComPtr<IAudioEndpointVolume>> volume = volumeOf(id);
  if (!volume) return volume.error();
  // Index c is the channel number. The first failure ends the loop, with the channels before it
  // already changed; an empty list changes nothing and succeeds.
  for (std::size_t c = 0; c < percent.size(); ++c) {
    // Per cent becomes the scalar 0 to 1 that the call accepts: 45 gives 0.45, while 150 is
    // clamped to 100 and gives 1.
    const float level = static_cast<float>(std::clamp(percent[c], 0.0, 100.0) / 100);
    HRESULT result = (*volume)->SetChannelVolumeLevelScalar(static_cast<UINT>(c), level, nullptr);
    if (result == E_NOTIMPL) {
      return notImplemented("IAudioEndpointVolume::SetChannelVolumeLevelScalar");
    }
    if (FAILED(result)) {
      return comFailure("IAudioEndpointVolume::SetChannelVolumeLevelScalar", result);
    }
  }
  return Done{};
}

}  // namespace profiler::win32
