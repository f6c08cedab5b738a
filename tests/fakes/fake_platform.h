/*
 * Stands in for the operating system with plain data, so code that uses the platform services can
 * be tested without touching the machine. A test sets the public members, the code under test
 * calls the fakes through their interfaces, and the test then reads the lists and counters in
 * which many of them keep the calls. Unset optionals mostly stand for a fact that is missing,
 * which some services report as a failure and others as an empty answer. FakePlatform owns one of
 * each fake, and servicesWith() builds a Platform from them with some replaced by the test's own.
 * Nothing here is locked, so a fake must not be changed on one thread while another uses it.
 */
#pragma once
// Hand-written fakes of the platform services: each returns what a test sets.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/ascii_case.h"
#include "common/number_format.h"
#include "platform/app_runtime/app_runtime.h"
#include "platform/computer_and_account/computer_and_account.h"
#include "platform/default_printer/default_printer.h"
#include "platform/directx/directx.h"
#include "platform/display/display.h"
#include "platform/download/download.h"
#include "platform/drive_info/drive_info.h"
#include "platform/environment/environment.h"
#include "platform/firmware/firmware.h"
#include "platform/locale_info/locale_info.h"
#include "platform/mail_client/mail_client.h"
#include "platform/memory_and_os_version/memory_and_os_version.h"
#include "platform/multimedia/multimedia.h"
#include "platform/owned_platform.h"
#include "platform/process_snapshot/process_snapshot.h"
#include "platform/processor/processor.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sockets/sockets.h"
#include "platform/sound_system/sound_system.h"
#include "platform/system_folder/system_folder.h"
#include "platform/taskbar/taskbar.h"
#include "platform/text_file/text_file.h"
#include "platform/uptime/uptime.h"
#include "platform/viewer/viewer.h"

namespace profiler::fakes {

// The clock stands still, so text that contains the date or time comes out the same in each run.
class FakeAppRuntime final : public AppRuntime {
 public:
  Expected<std::string> executableFolder() override { return programFolder; }
  LocalDate localDate() override { return today; }
  // Only the date and the offset can be set; the time of day is fixed at 14:05:09.
  LocalTime localTime() override { return LocalTime{today, 14, 5, 9, utcOffsetMinutes}; }
  Expected<std::string> documentsFolder() override {
    // An empty path stands for a machine without the folder and gives NotFound.
    if (documents.empty()) return failure(ErrorKind::NotFound, "no documents folder");
    return documents;
  }
  std::optional<std::string> realPath(const std::string& folder) override {
    // Three outcomes: a folder that is not in the map is its own real path, one mapped to a path
    // leads there, and one mapped to an empty optional has no real path.
    auto it = realPaths.find(folder);
    if (it != realPaths.end()) return it->second;
    return folder;
  }
  // One folder at a time can be unwritable. It is compared as plain text, so a different case or a
  // trailing separator makes it another folder.
  bool isWritableFolder(const std::string& folder) override { return folder != unwritableFolder; }
  char pathSeparator() const override { return separator; }

  std::string programFolder = "C:\\Program Files\\Profiler";
  std::string documents = "C:\\Users\\jane\\Documents";
  std::string unwritableFolder;
  /// Folders that are links, and where they lead; every other folder is its own real path.
  std::map<std::string, std::optional<std::string>> realPaths;
  LocalDate today{2009, 3, 5};
  int utcOffsetMinutes = 60;
  char separator = '\\';
};

/// Files kept in memory by path; a path listed in `refused` cannot be created.
class FakeTextFiles final : public TextFiles {
 public:
  /// Honours `refused` and `closeFailure` as a file system would: nothing changes before every
  /// text could be written; the names then change in order.
  Placement placeFiles(const std::vector<FileToPlace>& files) override {
    // Kept before anything is checked, so a refused placement is in the list too.
    placements.push_back(files);
    Placement placement;
    // The first pass only checks and changes nothing. If the second of three files is refused, the
    // first is not written either. Entries without text are removals, which neither `refused` nor
    // `closeFailure` can stop.
    for (const FileToPlace& file : files) {
      if (!file.text) continue;
      if (auto it = refused.find(file.path); it != refused.end()) {
        placement.failure = failure(ErrorKind::Denied, it->second);
        return placement;
      }
      // Reached only for an entry with text, so a placement made up of removals alone succeeds
      // even while this is set. A refusal of the same file is reported first.
      if (closeFailure) {
        placement.failure = failure(ErrorKind::Failed, *closeFailure);
        return placement;
      }
    }
    // The second pass cannot fail. It works in the order given, so when a path appears twice the
    // later entry decides what is left.
    for (const FileToPlace& file : files) {
      if (file.text) {
        written[file.path] = *file.text;
      } else {
        written.erase(file.path);
        // The path is listed even when there was no such file in `written`.
        removed.push_back(file.path);
      }
      // Removals count as well: two texts and one removal add three.
      ++placement.placed;
    }
    return placement;
  }
  FileNameLimit fileNameLimit(const std::string&) override { return nameLimit; }
  /// Reads what close() wrote, or a file the test put into `written`.
  Expected<std::string> readWhole(const std::string& path, std::size_t limit) override {
    auto it = written.find(path);
    if (it == written.end()) return failure(ErrorKind::NotFound, "No such file or directory");
    // The limit is inclusive: with a limit of 10, a text of 10 bytes is read and one of 11 fails.
    if (it->second.size() > limit) return failure(ErrorKind::Failed, path + " is too large");
    return it->second;
  }
  // Only `folders` decides this; the paths of files in `written` do not make their parents
  // folders.
  bool isFolder(const std::string& path) override { return folders.count(path) != 0; }
  Status forEachFolderEntry(const std::string& folder,
                            const std::function<void(std::string_view name)>& visit) override {
    auto it = folders.find(folder);
    if (it == folders.end()) return failure(ErrorKind::NotFound, "No such file or directory");
    // Names are visited in the order the test listed them, unsorted. The loop runs over the live
    // list, so `visit` must not change that folder's entries.
    for (const std::string& name : it->second) visit(name);
    return Done{};
  }
  Status createDirectory(const std::string& path) override {
    // The call is only recorded. isFolder() and forEachFolderEntry() do not know the new folder
    // until the test adds it to `folders`.
    createdFolders.push_back(path);
    return Done{};
  }

  std::map<std::string, std::string> written;               ///< what placeFiles put on "disk"
  std::vector<std::string> removed;                         ///< every path placeFiles removed
  std::vector<std::vector<FileToPlace>> placements;         ///< every placeFiles call's files
  std::map<std::string, std::string> refused;               ///< path -> reason
  std::vector<std::string> createdFolders;                  ///< every folder createDirectory made
  std::map<std::string, std::vector<std::string>> folders;  ///< folder -> its entries' names
  std::optional<std::string> closeFailure;                  ///< every placement fails so
  FileNameLimit nameLimit;
};

// Two kinds of failure can be set for folders. `folderFailure` stops the call before it is
// recorded, while a failing `folderResult` is returned after the path went into `foldersOpened`.
class FakeViewer final : public Viewer {
 public:
  ViewerStarted open(const std::string& path) override {
    // Recorded whatever the result is, so failed attempts are listed too.
    opened.push_back(path);
    return startedWith(openResult);
  }
  ViewerStarted openFolderOf(const std::string& path) override {
    if (folderFailure) return startedWith(*folderFailure);
    foldersOpened.push_back(path);
    return startedWith(folderResult);
  }
  std::string viewerName() override { return name; }
  std::string name = "notepad.exe";
  Status openResult = Done{};    ///< what every open() ends with
  Status folderResult = Done{};  ///< what every openFolderOf() ends with
  std::vector<std::string> opened;
  std::vector<std::string> foldersOpened;      ///< the files whose folder was opened
  std::optional<PlatformError> folderFailure;  ///< set: no folder opens
};

/// A variable that is not in `variables` is not set.
class FakeEnvironment final : public Environment {
 public:
  Expected<std::string> get(std::string_view name) override {
    // The map's keys are std::string and its default comparison does not take a string_view, hence
    // the temporary string. Names are compared with regard to case.
    auto it = variables.find(std::string(name));
    if (it == variables.end()) return failure(ErrorKind::NotFound, std::string(name) + " not set");
    return it->second;
  }
  std::map<std::string, std::string> variables;
};

/// A fact left unset fails with `missingReason`.
template <class T>
struct FakeFact {
  std::optional<T> value;
  std::string missingReason = "no such value";

  // The fakes that derive from this forward their one question here. Only an unset optional fails:
  // a count of 0 is a value and is answered as a success.
  Expected<T> answer() const {
    if (!value) return failure(ErrorKind::NotFound, missingReason);
    return *value;
  }
};

// The fact is a public base, so a test sets `value` and `missingReason` directly on the fake; the
// same holds for the next three fakes.
class FakeProcessor final : public Processor, public FakeFact<std::string> {
 public:
  Expected<std::string> processorName() override { return answer(); }
};

class FakeDefaultPrinter final : public DefaultPrinter, public FakeFact<std::string> {
 public:
  Expected<std::string> defaultPrinter() override { return answer(); }
};

class FakeTaskbar final : public Taskbar, public FakeFact<std::uint64_t> {
 public:
  Expected<std::uint64_t> runningProgramCount() override { return answer(); }
};

class FakeDirectX final : public DirectX, public FakeFact<std::string> {
 public:
  Expected<std::string> directXVersion() override { return answer(); }
};

// An item the test did not set gives an empty optional and not a failure.
class FakeLocaleInfo final : public LocaleInfo {
 public:
  std::optional<std::string> item(std::uint32_t lcType) override {
    // Each question is kept in order, repeated ones and unknown items included, so a test can
    // check exactly what was asked for.
    asked.push_back(lcType);
    auto it = items.find(lcType);
    if (it == items.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::uint32_t, std::string> items;
  std::vector<std::uint32_t> asked;
};

// Only the computer name can fail with an error. The other answers pass their optional through,
// and an empty one means that the fact is not known.
class FakeComputerAndAccount final : public ComputerAndAccount {
 public:
  Expected<std::string> computerName() override {
    if (!name) return failure(ErrorKind::Failed, "no computer name");
    return *name;
  }
  std::optional<std::string> fullyQualifiedName() override { return dnsName; }
  std::optional<std::string> machineIdentifier() override { return machineId; }
  std::optional<std::string> accountName() override { return account; }
  std::optional<std::string> accountHome() override { return home; }
  std::optional<std::string> accountFullName() override { return fullName; }

  std::optional<std::string> name = std::string("WORKSTATION");
  std::optional<std::string> dnsName;
  std::optional<std::string> machineId = std::string("4c4c4544-0036-4b10-8048-b4c04f4e4e31");
  std::optional<std::string> account = std::string("jdoe");
  std::optional<std::string> home;
  std::optional<std::string> fullName;
};

class FakeSystemFolder final : public SystemFolder {
 public:
  // Tells three cases apart: a folder, a successful answer that has no folder, and a failure.
  // `fails` wins over whatever `folder` holds.
  Expected<std::optional<std::string>> systemDirectory() override {
    if (fails) return failure(ErrorKind::Failed, "no system directory");
    return folder;
  }
  std::optional<std::string> folder = std::string("C:\\WINDOWS\\system32");
  bool fails = false;
};

class FakeUptime final : public Uptime {
 public:
  Expected<std::uint64_t> millisecondsSinceBoot() override {
    if (!milliseconds) return failure(ErrorKind::Failed, "no clock");
    return *milliseconds;
  }
  // 90000 ms is a minute and a half; reset the optional to make the clock fail.
  std::optional<std::uint64_t> milliseconds = 90000;
};

/// Application -> section -> settings in order. Application and section names are compared without
/// regard to ASCII case, as the real stores do; `failure` makes every read fail.
class FakeSettingsStore final : public SettingsStore {
 public:
  Expected<std::string> readSetting(std::string_view application, std::string_view section,
                                    std::string_view name, std::string_view defaultText) override {
    // Inside this class the plain name `failure` is the data member, which hides the function, so
    // the function needs its namespace.
    if (failure) return profiler::failure(ErrorKind::Denied, *failure);
    for (const StoredSetting& setting : find(application, section)) {
      // Unlike the application and section, the setting's name must match exactly, case included.
      // With duplicates the first one wins.
      if (setting.name == name) return setting.value;
    }
    // A missing application, section or setting all end here, so none of them is an error.
    return std::string(defaultText);
  }
  Expected<std::vector<StoredSetting>> readSection(std::string_view application,
                                                   std::string_view section) override {
    if (failure) return profiler::failure(ErrorKind::Denied, *failure);
    // A section that does not exist gives an empty list and not a failure.
    return find(application, section);
  }

  // The maps' own keys do respect case, so "App" and "APP" can both be present although lookups
  // treat them as one application.
  std::map<std::string, std::map<std::string, std::vector<StoredSetting>>> applications;
  std::optional<std::string> failure;

 private:
  static bool same(std::string_view a, std::string_view b) { return equalsIgnoringAsciiCase(a, b); }
  // Returns a copy, empty when nothing matches. The search goes on after an application that lacks
  // the section, so of two keys that differ only in case, the first in map order that has the
  // section supplies it.
  std::vector<StoredSetting> find(std::string_view application, std::string_view section) const {
    for (const auto& [appName, sections] : applications) {
      if (!same(appName, application)) continue;
      for (const auto& [sectionName, settings] : sections) {
        if (same(sectionName, section)) return settings;
      }
    }
    return {};
  }
};

/// Pages by URL kept in memory; temporary copies live in `files` while they exist.
class FakeDownload final : public Download {
 public:
  void deleteUrlCacheEntry(const std::string& url) override { cacheDeleted.push_back(url); }
  Expected<std::string> downloadToTempFile(const std::string& url) override {
    // Kept before the page is looked up, so failed downloads are listed too.
    requested.push_back(url);
    auto page = pages.find(url);
    // A missing page is reported before the state of the temporary folder; to see the second
    // failure a test needs both a known page and the flag.
    if (page == pages.end()) return failure(ErrorKind::Failed, "connect: no such page");
    if (tempFolderUnwritable) return failure(ErrorKind::Denied, "temp folder not writable");
    // The counter gives each download a file of its own, so fetching one address twice leaves two
    // copies, numbered 1 and 2. A failed download uses up no number.
    std::string path = "/tmp/copy" + decimal(++created);
    files[path] = page->second;
    return path;
  }
  Expected<std::string> readWholeFile(const std::string& path) override {
    auto file = files.find(path);
    // `unreadable` makes each read fail, even of a copy that exists.
    if (unreadable || file == files.end()) return failure(ErrorKind::Failed, "cannot read");
    return file->second;
  }
  Status removeFile(const std::string& path) override {
    // Removing a path that is not there succeeds as well, so only what is left in `files` shows
    // whether a copy was forgotten.
    files.erase(path);
    return Done{};
  }

  std::map<std::string, std::string> pages;  ///< url -> page text
  std::map<std::string, std::string> files;  ///< temporary copies not yet removed
  std::vector<std::string> cacheDeleted;
  std::vector<std::string> requested;
  bool tempFolderUnwritable = false;
  bool unreadable = false;
  int created = 0;
};

// Counts starts and cleanups separately so that a test can check that they pair up. The other
// methods do not ask whether startup() came first.
class FakeSockets final : public Sockets {
 public:
  Expected<SocketsGrant> startup(std::uint16_t requestedVersion) override {
    // Counted before the failure is decided, so a failed startup raises `starts` as well. The
    // version asked for is only kept; it does not change `grant`.
    ++starts;
    requested = requestedVersion;
    if (startupFails) return failure(ErrorKind::Failed, "10091");
    return grant;
  }
  std::optional<std::string> hostName() override { return host; }
  int lastError() override { return error; }
  std::optional<std::vector<std::uint8_t>> firstAddress(const std::string& name) override {
    // Each name gets the same `address`; the names are only recorded. An empty optional stands for
    // a name that cannot be resolved.
    resolved.push_back(name);
    return address;
  }
  std::vector<std::string> networkAddresses() override { return addresses; }
  bool cleanup() override {
    // Counted whether or not the cleanup is reported as successful.
    ++cleanups;
    return cleanupSucceeds;
  }

  SocketsGrant grant{1, 1, 32767};
  bool startupFails = false;
  std::optional<std::string> host = "testhost";
  int error = 0;
  std::optional<std::vector<std::uint8_t>> address = std::vector<std::uint8_t>{10, 0, 0, 5};
  bool cleanupSucceeds = true;
  std::vector<std::string> addresses = {"10.0.0.5"};  ///< the interfaces' own
  std::uint16_t requested = 0;
  int starts = 0;
  int cleanups = 0;
  std::vector<std::string> resolved;
};

class FakeMemoryAndOsVersion final : public MemoryAndOsVersion {
 public:
  Expected<MemoryStatus> memory() override {
    // Failed reads are counted too, so a test can tell how often the memory was asked for.
    ++memoryReads;
    if (!memoryStatus) return failure(ErrorKind::Failed, "no memory status");
    return *memoryStatus;
  }
  Expected<OsVersion> osVersion() override {
    if (!version) return failure(ErrorKind::Failed, "no version");
    return *version;
  }
  // Set from the start, so memory() succeeds with a default status; reset the optional to make it
  // fail.
  std::optional<MemoryStatus> memoryStatus = MemoryStatus{};
  std::optional<OsVersion> version = OsVersion{OsPlatform::WindowsNT, 6, 1, ""};
  int memoryReads = 0;
};

// Answers with one fixed mode. Resetting `mode` stands for a machine without a display and gives
// NotSupported.
class FakeDisplay final : public Display {
 public:
  Expected<DisplayMode> currentMode() override {
    if (!mode) return failure(ErrorKind::NotSupported, "no display");
    return *mode;
  }
  std::optional<DisplayMode> mode = DisplayMode{1024, 768, 32, 60};
};

/// Mixers as data: destinations with their sources, each line with its controls and values.
/// Handles are 0x100 + the mixer's number; a line's id is its destination, plus (source + 1) << 16
/// for a source; a control's id is its line id × 16 + its position.
class FakeMultimedia final : public Multimedia {
 public:
  // A control's id is worked out from its place in its line's list when it is asked for, so the
  // controlId in `control` is not used and need not be set.
  struct Control {
    MixerControl control;
    std::vector<std::int32_t> values;
    bool unwritten = false;  ///< the driver answers success and writes no value (as Wine's do)
  };
  // The id and the counts in `line` are filled in by complete() on each query; the test sets only
  // the remaining fields.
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
    // A kind the test did not list has no devices, which is not an error.
    return it == devices.end() ? 0 : static_cast<std::uint32_t>(it->second.size());
  }
  Expected<std::string> deviceName(std::uint32_t kind, std::uint32_t index) override {
    auto it = devices.find(kind);
    if (it == devices.end() || index >= it->second.size()) return failure(ErrorKind::NotFound, "");
    return it->second[index];
  }
  Expected<MixerHandle> openMixer(std::uint32_t id, std::uint32_t flags) override {
    std::uint32_t number = id;
    // With the mixer kind, `id` is the mixer's own number. With another kind it is a device's
    // number, looked up as a pair: if the pair (kind, 2) maps to 0, opening device 2 of that kind
    // opens mixer 0 with handle 0x100.
    if (flags != device_kind::kMixer) {
      auto it = mixerOfDevice.find({flags, id});
      if (it == mixerOfDevice.end()) return failure(ErrorKind::NotFound, "no mixer");
      number = it->second;
    }
    if (number >= mixers.size()) return failure(ErrorKind::NotFound, "no mixer");
    // One entry for each successful open, so handles still here at the end of a test were not
    // closed.
    openHandles.push_back(0x100 + number);
    return MixerHandle{0x100 + number};
  }
  void closeMixer(MixerHandle mixer) override {
    // One close for one open: the same mixer may be open twice.
    auto open = std::find(openHandles.begin(), openHandles.end(), mixer);
    // A handle that is not open removes nothing, yet the call still counts in `closeCount`.
    if (open != openHandles.end()) openHandles.erase(open);
    ++closeCount;
  }
  Expected<std::uint32_t> destinationCount(MixerHandle mixer) override {
    Mixer* m = find(mixer);
    // `failLines` makes the line queries and this count fail, while the mixer can still be opened
    // and closed.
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
    // The source's number is raised by one because a zero in the upper half means the destination
    // itself. Source 2 of destination 1 gets the id 0x30001. A source has no connections of its
    // own.
    return complete((*m)[d].sources[s], ((s + 1) << 16) | d, 0);
  }
  Expected<MixerControl> lineControl(MixerHandle mixer, std::uint32_t lineId, std::uint32_t type,
                                     std::uint32_t recordCount) override {
    // Only kept for the test to read; it does not affect the search.
    lastRecordCount = recordCount;
    Line* line = findLine(mixer, lineId);
    if (!line || failControls) return failure(ErrorKind::Failed, "controls");
    for (std::size_t k = 0; k < line->controls.size(); ++k) {
      // As the ALSA view does, a request for the multiplexer finds any list control.
      std::uint32_t found = line->controls[k].control.controlType;
      // True when the multiplexer is asked for and the top hexadecimal digit of the control's type
      // is 7. The first match in list order is returned, so an earlier list control comes before
      // an exact multiplexer further on.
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
    // Recorded before the checks, so reads that fail are listed too.
    reads.push_back(r);
    Control* c = findControl(mixer, r.controlId);
    if (!c || failValues) return failure(ErrorKind::Failed, "details");
    // What a silent driver leads to depends on the request: with `control` set it is a failure
    // with a fixed reason, otherwise it is a success whose values are all zero.
    if (c->unwritten && r.control)
      return failure(ErrorKind::Failed, std::string(kDriverGaveNoValue));
    std::vector<std::int32_t> values = c->unwritten ? std::vector<std::int32_t>{} : c->values;
    // The answer has the size the request implies, whatever the test stored: 2 channels with 0
    // items give 2 values, and 2 channels with 3 items give 6. Missing values are filled with
    // zeros and surplus ones are cut off.
    values.resize(std::size_t(r.channels) * std::max<std::uint32_t>(1, r.multipleItems), 0);
    return values;
  }
  Status setControlValues(MixerHandle mixer, const ControlDetailsRequest& r,
                          const std::vector<std::int32_t>& values) override {
    // The attempt is recorded even when the control does not exist.
    writes.push_back({r, values});
    Control* c = findControl(mixer, r.controlId);
    if (!c) return failure(ErrorKind::Failed, "details");
    // Replaces the whole list, so fewer values than before leave fewer stored. `failValues`
    // affects reads only, and `unwritten` stays as it was, so a later read of such a control still
    // does not show these values.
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
    // The first test keeps the subtraction from going below zero. Only the number is checked and
    // not whether the handle is open, so a closed handle still finds its mixer. The pointer is
    // good until `mixers` changes.
    if (handle < 0x100 || handle - 0x100 >= mixers.size()) return nullptr;
    return &mixers[handle - 0x100];
  }
  // Works on a copy and overwrites the id, the connections and the number of controls, so these
  // cannot disagree with the lists the test built.
  static MixerLine complete(const Line& line, std::uint32_t id, std::uint32_t connections) {
    MixerLine out = line.line;
    out.lineId = id;
    out.connections = connections;
    out.controls = static_cast<std::uint32_t>(line.controls.size());
    return out;
  }
  Line* findLine(MixerHandle mixer, std::uint32_t lineId) {
    Mixer* m = find(mixer);
    // Undoes the numbering of sourceLine(): 0x30001 gives destination 1 and 3 in the upper half,
    // which is source 2. An upper half of 0 is the destination's own line.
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

/// The sound system's view as data: a test sets what the survey says; changes are made to it
/// (unless `keepsSettings`), and what was played is kept.
class FakeSoundSystem final : public SoundSystem {
 public:
  SoundSurvey survey() override {
    ++surveys;
    // Hands out a copy, with the changes made so far; a survey taken earlier does not follow later
    // changes.
    return said;
  }
  Status play(const std::string& id, const PcmSound& sound) override {
    // A failing play leaves `played` as it is.
    if (playFails) return *playFails;
    // A frame is one sample for each channel, so 8820 samples in 2 channels are 4410 frames. The
    // lower bound of 1 avoids a division by zero when no channels are given.
    played.push_back({id, sound.samples.size() / std::max<std::uint32_t>(sound.channels, 1)});
    return Done{};
  }
  Status setMuted(const SoundDevice& device, bool muted) override {
    // The request is recorded even if the device is unknown or the system keeps its settings, and
    // the answer is a success in those cases too. Only a later survey() shows whether the change
    // was made.
    changes.push_back(device.id + (muted ? " muted" : " unmuted"));
    if (SoundDevice* known = find(device); known && !keepsSettings) known->muted = muted;
    return Done{};
  }
  Status setChannelPercent(const SoundDevice& device, const std::vector<double>& percent) override {
    std::string change = device.id + " at";
    // The fraction is dropped and not rounded: levels of 50.9 and 30 are recorded as "at 50 30"
    // after the device's id. The device itself keeps the exact values.
    for (double level : percent) change += " " + std::to_string(static_cast<int>(level));
    changes.push_back(change);
    if (SoundDevice* known = find(device); known && !keepsSettings) known->channelPercent = percent;
    return Done{};
  }

  struct Played {
    std::string id;
    std::size_t frames = 0;
  };
  SoundSurvey said;
  int surveys = 0;
  std::vector<Played> played;
  std::optional<PlatformError> playFails;
  std::vector<std::string> changes;
  bool keepsSettings = false;  ///< a system that takes a change and keeps its old setting

 private:
  SoundDevice* find(const SoundDevice& device) {
    for (SoundDevice& known : said.devices) {
      // Both the id and the flow must match, so two entries that share an id but differ in flow
      // stay separate. The pointer leads into `said`, so a change made through it shows in the
      // next survey().
      if (known.id == device.id && known.flow == device.flow) return &known;
    }
    return nullptr;
  }
};

class FakeDriveInfo final : public DriveInfo {
 public:
  Expected<std::vector<FixedDrive>> fixedDrives() override {
    if (failWith) return failure(ErrorKind::Failed, *failWith);
    return drives;
  }
  Expected<FolderSpace> folderSpace(const std::string& folder) override {
    // The folder is only recorded; each one gets the same answer, and an unset `spaceOfFolders`
    // makes them all fail. `failWith` concerns only the list of drives.
    askedFolders.push_back(folder);
    if (!spaceOfFolders) return failure(ErrorKind::NotFound, "no such folder");
    return *spaceOfFolders;
  }
  std::optional<FolderSpace> spaceOfFolders;  ///< what every folder's file system has
  std::vector<std::string> askedFolders;
  std::vector<FixedDrive> drives;
  std::optional<std::string> failWith;
};

// Each call returns a copy of the list as it is then, so a test can change `processes` between two
// snapshots. `failWith` wins over the list.
class FakeProcessSnapshot final : public ProcessSnapshot {
 public:
  Expected<std::vector<ProcessEntry>> take() override {
    if (failWith) return failure(ErrorKind::Failed, *failWith);
    return processes;
  }
  std::vector<ProcessEntry> processes;
  std::optional<std::string> failWith;
};

/// A BIOS of which only its maker and the machine's serial number may be known.
inline BiosFacts biosFacts(std::optional<std::string> manufacturer,
                           std::optional<std::string> serialNumber) {
  BiosFacts bios;
  bios.manufacturer = std::move(manufacturer);
  bios.serialNumber = std::move(serialNumber);
  return bios;
}

/// Lists the BIOSes a test sets, or fails with `failWith`.
class FakeFirmware final : public Firmware {
 public:
  Expected<std::vector<BiosFacts>> bioses() override {
    // Counted on failure too, so a test can check how often the firmware was read.
    ++asked;
    if (failWith) return failure(ErrorKind::Failed, *failWith);
    return listed;
  }
  std::vector<BiosFacts> listed;
  int asked = 0;
  std::optional<std::string> failWith;
};

/// Records every message; answers `failWith` when set.
class FakeMailClient final : public MailClient {
 public:
  Status compose(const MailMessage& message, std::chrono::milliseconds /*answerBound*/) override {
    // The message is kept before the answer is chosen, so a failed one is listed as well. The time
    // limit is ignored, because the fake answers at once.
    composed.push_back(message);
    if (failWith) return *failWith;
    return Done{};
  }
  std::vector<MailMessage> composed;
  std::optional<PlatformError> failWith;
};

/// Every service faked; tests change the members they care about.
using FakePlatform =
    OwnedPlatform<FakeAppRuntime, FakeTextFiles, FakeViewer, FakeEnvironment, FakeProcessor,
                  FakeDefaultPrinter, FakeTaskbar, FakeDirectX, FakeLocaleInfo,
                  FakeComputerAndAccount, FakeSystemFolder, FakeUptime, FakeSettingsStore,
                  FakeDownload, FakeSockets, FakeMemoryAndOsVersion, FakeDisplay, FakeMultimedia,
                  FakeSoundSystem, FakeDriveInfo, FakeProcessSnapshot, FakeFirmware,
                  FakeMailClient>;

/// The services a test puts in place of the fake's own; each one left null stays the fake's.
struct ServiceSwaps {
  // The pointers are borrowed: the test owns each service and keeps it alive as long as the
  // Platform built from it is in use.
  AppRuntime* runtime = nullptr;
  TextFiles* files = nullptr;
  Viewer* viewer = nullptr;
  Environment* environment = nullptr;
  Processor* processor = nullptr;
  DefaultPrinter* printer = nullptr;
  Taskbar* taskbar = nullptr;
  DirectX* directX = nullptr;
  LocaleInfo* locale = nullptr;
  ComputerAndAccount* computerAndAccount = nullptr;
  SystemFolder* systemFolder = nullptr;
  Uptime* uptime = nullptr;
  SettingsStore* settingsStore = nullptr;
  Download* download = nullptr;
  Sockets* sockets = nullptr;
  MemoryAndOsVersion* memoryAndOs = nullptr;
  Display* display = nullptr;
  Multimedia* multimedia = nullptr;
  SoundSystem* sound = nullptr;
  DriveInfo* drives = nullptr;
  ProcessSnapshot* processes = nullptr;
  Firmware* firmware = nullptr;
  MailClient* mail = nullptr;
};

/// The fake's services with `swaps` in place of those it names: the one place a test's own
/// mixture of services is built, so a new service is wired here only.
inline Platform servicesWith(FakePlatform& fake, const ServiceSwaps& swaps) {
  // std::type_identity_t keeps the second parameter out of the deduction. Service then comes from
  // the pointer alone, and the fake converts to that interface; otherwise AppRuntime from the one
  // and FakeAppRuntime from the other would conflict. The written return type hands back a
  // reference and not a copy.
  auto pick = []<class Service>(Service* swap, std::type_identity_t<Service>& own) -> Service& {
    return swap != nullptr ? *swap : own;
  };
  // The services are given by position, so a new one has to go at the place Platform expects it,
  // along with a pointer in ServiceSwaps and a fake in FakePlatform.
  return Platform{pick(swaps.runtime, fake.runtime),
                  pick(swaps.files, fake.files),
                  pick(swaps.viewer, fake.viewer),
                  pick(swaps.environment, fake.environment),
                  pick(swaps.processor, fake.processor),
                  pick(swaps.printer, fake.printer),
                  pick(swaps.taskbar, fake.taskbar),
                  pick(swaps.directX, fake.directX),
                  pick(swaps.locale, fake.locale),
                  pick(swaps.computerAndAccount, fake.computerAndAccount),
                  pick(swaps.systemFolder, fake.systemFolder),
                  pick(swaps.uptime, fake.uptime),
                  pick(swaps.settingsStore, fake.settingsStore),
                  pick(swaps.download, fake.download),
                  pick(swaps.sockets, fake.sockets),
                  pick(swaps.memoryAndOs, fake.memoryAndOs),
                  pick(swaps.display, fake.display),
                  pick(swaps.multimedia, fake.multimedia),
                  pick(swaps.sound, fake.sound),
                  pick(swaps.drives, fake.drives),
                  pick(swaps.processes, fake.processes),
                  pick(swaps.firmware, fake.firmware),
                  pick(swaps.mail, fake.mail)};
}

}  // namespace profiler::fakes
