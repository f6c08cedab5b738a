#pragma once
// Hand-written fakes of the platform services: each returns what a test sets.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_runtime.h"
#include "platform/drive_info.h"
#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/process_snapshot.h"
#include "platform/registry.h"
#include "platform/text_file.h"
#include "platform/viewer.h"
#include "platform/wmi_query.h"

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

class FakeDriveInfo final : public DriveInfo {
 public:
  Expected<std::vector<FixedDrive>> fixedDrives() override {
    if (failWith) return failure(ErrorKind::Failed, *failWith);
    return drives;
  }
  std::vector<FixedDrive> drives;
  std::optional<std::string> failWith;
};

class FakeProcessSnapshot final : public ProcessSnapshot {
 public:
  Expected<std::vector<ProcessEntry>> take() override {
    if (failWith) return failure(ErrorKind::Failed, *failWith);
    return processes;
  }
  std::vector<ProcessEntry> processes;
  std::optional<std::string> failWith;
};

/// Answers one class with the instances a test sets; any other class is not supported.
class FakeWmiQuery final : public WmiQuery {
 public:
  Expected<std::vector<WmiInstance>> instancesOf(std::string_view className) override {
    asked.emplace_back(className);
    if (failWith) return failure(ErrorKind::Failed, *failWith);
    if (className != answeredClass) return failure(ErrorKind::NotSupported, "no such class");
    return instances;
  }
  std::string answeredClass = "Win32_BIOS";
  std::vector<WmiInstance> instances;
  std::vector<std::string> asked;
  std::optional<std::string> failWith;
};

/// Every service faked; tests change the members they care about.
struct FakePlatform {
  FakePlatform() {
    services.runtime = &runtime;
    services.files = &files;
    services.viewer = &viewer;
    services.environment = &environment;
    services.registry = &registry;
    services.drives = &drives;
    services.processes = &processes;
    services.wmi = &wmi;
  }
  FakeAppRuntime runtime;
  FakeTextFiles files;
  FakeViewer viewer;
  FakeEnvironment environment;
  FakeRegistry registry;
  FakeDriveInfo drives;
  FakeProcessSnapshot processes;
  FakeWmiQuery wmi;
  Platform services;
};

}  // namespace profiler::fakes
