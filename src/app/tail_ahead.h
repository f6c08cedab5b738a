#pragma once
// What the report writes after the public address asks the system for: the LAN address, the
// screen mode, the memory and the operating system, the running programs and the printer, then
// the fixed drives, the running processes and the BIOS facts. From the run's start these are
// asked on a thread of their own, while the rest of the report is gathered and the public-IP page
// is awaited; each step then gets its answer once, as if it had asked itself, and writes it in its
// order. The LAN lookup's messages are held and shown at its step.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/completion.h"
#include "common/show_message.h"
#include "platform/default_printer/default_printer.h"
#include "platform/display/display.h"
#include "platform/drive_info/drive_info.h"
#include "platform/firmware/firmware.h"
#include "platform/memory_and_os_version/memory_and_os_version.h"
#include "platform/process_snapshot/process_snapshot.h"
#include "platform/sockets/sockets.h"
#include "platform/sound_system/sound_system.h"
#include "platform/taskbar/taskbar.h"

namespace profiler {

/// The services the tail asks; the steps ask them through the TailAhead that wraps them.
struct TailServices {
  Sockets& sockets;
  Display& display;
  MemoryAndOsVersion& memoryAndOs;
  Taskbar& taskbar;
  DefaultPrinter& printer;
  DriveInfo& drives;
  ProcessSnapshot& processes;
  Firmware& firmware;
  SoundSystem& sound;
};

class TailAhead {
 public:
  explicit TailAhead(TailServices system);
  /// Waits for the thread when one is still asking.
  ~TailAhead();
  TailAhead(const TailAhead&) = delete;
  TailAhead& operator=(const TailAhead&) = delete;

  /// Starts asking on a thread of its own, dropping answers an earlier run left; false when no
  /// thread can be had (the steps then ask the system themselves).
  bool gatherAside();
  /// Finished when the thread of the last gatherAside() has its answers, and whenever no thread
  /// is asking.
  Completion& done() { return *done_; }

  /// The services the steps ask: the answer gathered ahead, once, or else the system's own.
  Display& display() { return display_; }
  MemoryAndOsVersion& memoryAndOs() { return memoryAndOs_; }
  Taskbar& taskbar() { return taskbar_; }
  DefaultPrinter& printer() { return printer_; }
  DriveInfo& drives() { return drives_; }
  ProcessSnapshot& processes() { return processes_; }
  Firmware& firmware() { return firmware_; }
  /// The sound system's view for the findings, asked on a thread of its own from the run's start:
  /// nothing written waits for it.
  SoundSurvey soundSurvey();

  /// The LAN address as the system's sockets give it (FetchLanAddress): the one gathered ahead,
  /// with the messages its lookup had, shown now in their order; or a lookup made now.
  std::string lanAddress(const ShowMessage& showMessage);

 private:
  /// One answer asked ahead, or the failure asking it threw (thrown again when taken).
  template <typename Answer>
  struct Ahead {
    std::optional<Answer> answer;
    std::exception_ptr failure;
    template <typename Ask>
    void ask(Ask&& askSystem) {
      try {
        answer.emplace(askSystem());
      } catch (...) {
        failure = std::current_exception();
      }
    }
    template <typename Ask>
    Answer take(Ask&& askSystem) {
      std::exception_ptr thrown = std::exchange(failure, nullptr);
      if (thrown) std::rethrow_exception(thrown);
      if (!answer) return askSystem();
      Answer taken = std::move(*answer);
      answer.reset();
      return taken;
    }
    void drop() {
      answer.reset();
      failure = nullptr;
    }
  };

  /// A LAN lookup's address and the messages it would have shown, in their order.
  struct LanLookup {
    std::string address;
    std::vector<std::string> messages;
  };

  class AheadDisplay final : public Display {
   public:
    explicit AheadDisplay(TailAhead& tail) : tail_(tail) {}
    Expected<DisplayMode> currentMode() override;

   private:
    TailAhead& tail_;
  };
  class AheadMemoryAndOs final : public MemoryAndOsVersion {
   public:
    explicit AheadMemoryAndOs(TailAhead& tail) : tail_(tail) {}
    Expected<MemoryStatus> memory() override;
    Expected<OsVersion> osVersion() override;

   private:
    TailAhead& tail_;
  };
  class AheadTaskbar final : public Taskbar {
   public:
    explicit AheadTaskbar(TailAhead& tail) : tail_(tail) {}
    Expected<std::uint64_t> runningProgramCount() override;

   private:
    TailAhead& tail_;
  };
  class AheadPrinter final : public DefaultPrinter {
   public:
    explicit AheadPrinter(TailAhead& tail) : tail_(tail) {}
    Expected<std::string> defaultPrinter() override;

   private:
    TailAhead& tail_;
  };
  class AheadDrives final : public DriveInfo {
   public:
    explicit AheadDrives(TailAhead& tail) : tail_(tail) {}
    Expected<std::vector<FixedDrive>> fixedDrives() override;
    Expected<FolderSpace> folderSpace(const std::string& folder) override;

   private:
    TailAhead& tail_;
  };
  class AheadProcesses final : public ProcessSnapshot {
   public:
    explicit AheadProcesses(TailAhead& tail) : tail_(tail) {}
    Expected<std::vector<ProcessEntry>> take() override;

   private:
    TailAhead& tail_;
  };
  class AheadFirmware final : public Firmware {
   public:
    explicit AheadFirmware(TailAhead& tail) : tail_(tail) {}
    Expected<std::vector<BiosFacts>> bioses() override;

   private:
    TailAhead& tail_;
  };

  /// Joins the gathering thread, so that its answers are this thread's to read.
  void settle();
  void settleSound();
  void dropAll();
  LanLookup lookUpLan();

  TailServices system_;
  AheadDisplay display_{*this};
  AheadMemoryAndOs memoryAndOs_{*this};
  AheadTaskbar taskbar_{*this};
  AheadPrinter printer_{*this};
  AheadDrives drives_{*this};
  AheadProcesses processes_{*this};
  AheadFirmware firmware_{*this};
  Ahead<LanLookup> lan_;
  Ahead<Expected<DisplayMode>> mode_;
  Ahead<Expected<OsVersion>> osVersion_;
  Ahead<Expected<MemoryStatus>> memory_;
  Ahead<Expected<std::uint64_t>> runningPrograms_;
  Ahead<Expected<std::string>> defaultPrinter_;
  Ahead<Expected<std::vector<FixedDrive>>> driveList_;
  Ahead<Expected<std::vector<ProcessEntry>>> processList_;
  Ahead<Expected<std::vector<BiosFacts>>> biosList_;
  Ahead<SoundSurvey> sound_;
  std::unique_ptr<Completion> done_ = std::make_unique<Completion>();
  std::thread thread_;
  std::thread soundThread_;
};

}  // namespace profiler
