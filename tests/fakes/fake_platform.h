#pragma once
// Hand-written fakes of the platform services: each returns what a test sets.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_runtime.h"
#include "platform/environment.h"
#include "platform/multimedia.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/text_file.h"
#include "platform/viewer.h"

namespace profiler::fakes {

class FakeAppRuntime final : public AppRuntime {
 public:
  Expected<std::string> executableFolder() override { return programFolder; }
  LocalDate localDate() override { return today; }
  Expected<std::string> documentsFolder() override {
    if (documents.empty()) return failure(ErrorKind::NotFound, "no documents folder");
    return documents;
  }
  bool isWritableFolder(const std::string& folder) override { return folder != unwritableFolder; }
  char pathSeparator() const override { return separator; }

  std::string programFolder = "C:\\Program Files\\Profiler";
  std::string documents = "C:\\Users\\jane\\Documents";
  std::string unwritableFolder;
  LocalDate today{2009, 3, 5};
  char separator = '\\';
};

/// Files kept in memory by path; a path listed in `refused` cannot be created.
class FakeTextFiles final : public TextFiles {
 public:
  Expected<std::unique_ptr<OutputTextFile>> createOrTruncate(const std::string& path) override {
    if (auto it = refused.find(path); it != refused.end()) {
      return failure(ErrorKind::Denied, it->second);
    }
    written.erase(path);
    return std::unique_ptr<OutputTextFile>(std::make_unique<File>(*this, path));
  }

  std::map<std::string, std::string> written;  ///< what close() put on "disk"
  std::map<std::string, std::string> refused;  ///< path -> reason
  std::optional<std::string> closeFailure;     ///< every close fails with this reason

 private:
  class File final : public OutputTextFile {
   public:
    File(FakeTextFiles& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
    void append(std::string_view utf8) override { text_.append(utf8); }
    Status close() override {
      if (owner_.closeFailure) return failure(ErrorKind::Failed, *owner_.closeFailure);
      owner_.written[path_] = text_;
      return Done{};
    }

   private:
    FakeTextFiles& owner_;
    std::string path_;
    std::string text_;
  };
};

class FakeViewer final : public Viewer {
 public:
  Status open(const std::string& path) override {
    opened.push_back(path);
    return Done{};
  }
  std::vector<std::string> opened;
};

class FakeEnvironment final : public Environment {
 public:
  std::optional<std::string> get(std::string_view name) override {
    auto it = variables.find(std::string(name));
    if (it == variables.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> variables;
};

class FakeRegistry final : public Registry {
 public:
  std::optional<RegistryData> read(std::string_view fullPath) override {
    auto it = values.find(std::string(fullPath));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, RegistryData> values;
};

/// Mixers as data: destinations with their sources, each line with its controls and values.
/// Handles are 0x100 + the mixer's number; a line's id is its destination, plus (source + 1) << 16
/// for a source; a control's id is its line id × 16 + its position.
class FakeMultimedia final : public Multimedia {
 public:
  struct Control {
    MixerControl control;
    std::vector<std::int32_t> values;
  };
  struct Line {
    MixerLine line;
    std::vector<Control> controls;
  };
  struct Destination {
    Line line;
    std::vector<Line> sources;
  };
  using Mixer = std::vector<Destination>;

  std::uint32_t deviceCount(std::uint32_t kind) override {
    auto it = devices.find(kind);
    return it == devices.end() ? 0 : static_cast<std::uint32_t>(it->second.size());
  }
  Expected<std::string> deviceName(std::uint32_t kind, std::uint32_t index) override {
    auto it = devices.find(kind);
    if (it == devices.end() || index >= it->second.size()) return failure(ErrorKind::NotFound, "");
    return it->second[index];
  }
  Expected<MixerHandle> openMixer(std::uint32_t id, std::uint32_t flags) override {
    std::uint32_t number = id;
    if (flags != device_kind::kMixer) {
      auto it = mixerOfDevice.find({flags, id});
      if (it == mixerOfDevice.end()) return failure(ErrorKind::NotFound, "no mixer");
      number = it->second;
    }
    if (number >= mixers.size()) return failure(ErrorKind::NotFound, "no mixer");
    openHandles.push_back(0x100 + number);
    return MixerHandle{0x100 + number};
  }
  void closeMixer(MixerHandle mixer) override {
    std::erase(openHandles, mixer);
    ++closeCount;
  }
  Expected<std::uint32_t> destinationCount(MixerHandle mixer) override {
    Mixer* m = find(mixer);
    if (!m || failLines) return failure(ErrorKind::Failed, "caps");
    return static_cast<std::uint32_t>(m->size());
  }
  Expected<MixerLine> destinationLine(MixerHandle mixer, std::uint32_t d) override {
    Mixer* m = find(mixer);
    if (!m || failLines || d >= m->size()) return failure(ErrorKind::Failed, "line");
    Destination& dest = (*m)[d];
    return complete(dest.line, d, static_cast<std::uint32_t>(dest.sources.size()));
  }
  Expected<MixerLine> sourceLine(MixerHandle mixer, std::uint32_t d, std::uint32_t s) override {
    Mixer* m = find(mixer);
    if (!m || failLines || d >= m->size() || s >= (*m)[d].sources.size()) {
      return failure(ErrorKind::Failed, "line");
    }
    return complete((*m)[d].sources[s], ((s + 1) << 16) | d, 0);
  }
  Expected<MixerControl> lineControl(MixerHandle mixer, std::uint32_t lineId, std::uint32_t type,
                                     std::uint32_t recordCount) override {
    lastRecordCount = recordCount;
    Line* line = findLine(mixer, lineId);
    if (!line || failControls) return failure(ErrorKind::Failed, "controls");
    for (std::size_t k = 0; k < line->controls.size(); ++k) {
      // As the ALSA view does, a request for the multiplexer finds any list control.
      std::uint32_t found = line->controls[k].control.controlType;
      bool selector = type == control_type::kMux && (found & 0xF0000000) == 0x70000000;
      if (found != type && !selector) continue;
      MixerControl c = line->controls[k].control;
      c.controlId = lineId * 16 + static_cast<std::uint32_t>(k);
      return c;
    }
    return failure(ErrorKind::NotFound, "no such control");
  }
  Expected<std::vector<std::int32_t>> controlValues(MixerHandle mixer,
                                                    const ControlDetailsRequest& r) override {
    reads.push_back(r);
    Control* c = findControl(mixer, r.controlId);
    if (!c || failValues) return failure(ErrorKind::Failed, "details");
    std::vector<std::int32_t> values = c->values;
    values.resize(std::size_t(r.channels) * std::max<std::uint32_t>(1, r.multipleItems), 0);
    return values;
  }
  Status setControlValues(MixerHandle mixer, const ControlDetailsRequest& r,
                          const std::vector<std::int32_t>& values) override {
    writes.push_back({r, values});
    Control* c = findControl(mixer, r.controlId);
    if (!c) return failure(ErrorKind::Failed, "details");
    c->values = values;
    return Done{};
  }

  std::map<std::uint32_t, std::vector<std::string>> devices;  ///< kind -> names
  std::vector<Mixer> mixers;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> mixerOfDevice;  ///< (kind, id)
  bool failLines = false;
  bool failControls = false;
  bool failValues = false;
  std::vector<MixerHandle> openHandles;
  int closeCount = 0;
  std::uint32_t lastRecordCount = 0;
  std::vector<ControlDetailsRequest> reads;
  std::vector<std::pair<ControlDetailsRequest, std::vector<std::int32_t>>> writes;

 private:
  Mixer* find(MixerHandle handle) {
    if (handle < 0x100 || handle - 0x100 >= mixers.size()) return nullptr;
    return &mixers[handle - 0x100];
  }
  static MixerLine complete(const Line& line, std::uint32_t id, std::uint32_t connections) {
    MixerLine out = line.line;
    out.lineId = id;
    out.connections = connections;
    out.controls = static_cast<std::uint32_t>(line.controls.size());
    return out;
  }
  Line* findLine(MixerHandle mixer, std::uint32_t lineId) {
    Mixer* m = find(mixer);
    std::uint32_t d = lineId & 0xFFFF, s = lineId >> 16;
    if (!m || d >= m->size()) return nullptr;
    if (s == 0) return &(*m)[d].line;
    if (s - 1 >= (*m)[d].sources.size()) return nullptr;
    return &(*m)[d].sources[s - 1];
  }
  Control* findControl(MixerHandle mixer, std::uint32_t controlId) {
    Line* line = findLine(mixer, controlId / 16);
    if (!line || controlId % 16 >= line->controls.size()) return nullptr;
    return &line->controls[controlId % 16];
  }
};

/// Every service faked; tests change the members they care about.
struct FakePlatform {
  FakePlatform() {
    services.runtime = &runtime;
    services.files = &files;
    services.viewer = &viewer;
    services.environment = &environment;
    services.registry = &registry;
    services.multimedia = &multimedia;
  }
  FakeAppRuntime runtime;
  FakeTextFiles files;
  FakeViewer viewer;
  FakeEnvironment environment;
  FakeRegistry registry;
  FakeMultimedia multimedia;
  Platform services;
};

}  // namespace profiler::fakes
