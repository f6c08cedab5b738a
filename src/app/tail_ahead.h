#pragma once
// The sections after the System Info values ask the system for three lists: the fixed drives,
// the running processes and the BIOS facts. While the run waits for the public-IP page, those are
// asked on a thread of their own; each step then gets its answer once, as if it had asked itself,
// and writes it in its order.

#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "common/completion.h"
#include "platform/drive_info/drive_info.h"
#include "platform/firmware/firmware.h"
#include "platform/process_snapshot/process_snapshot.h"

namespace profiler {

class TailAhead {
 public:
  TailAhead(DriveInfo& drives, ProcessSnapshot& processes, Firmware& firmware);
  /// Waits for the thread when one is still asking.
  ~TailAhead();
  TailAhead(const TailAhead&) = delete;
  TailAhead& operator=(const TailAhead&) = delete;

  /// Starts asking the three lists on a thread of its own, dropping answers an earlier run left;
  /// false when no thread can be had (the steps then ask the system themselves).
  bool gatherAside();
  /// Finished when the thread of the last gatherAside() has its answers.
  Completion& done() { return *done_; }

  /// The services the steps ask: the answer gathered ahead, once, or else the system's own.
  DriveInfo& drives() { return drives_; }
  ProcessSnapshot& processes() { return processes_; }
  Firmware& firmware() { return firmware_; }

 private:
  /// One list asked ahead: its answer, or the failure asking it threw (thrown again when taken).
  template <typename T>
  struct Ahead {
    std::optional<Expected<T>> answer;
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
    Expected<T> take(Ask&& askSystem) {
      std::exception_ptr thrown = std::exchange(failure, nullptr);
      if (thrown) std::rethrow_exception(thrown);
      if (!answer) return askSystem();
      Expected<T> taken = std::move(*answer);
      answer.reset();
      return taken;
    }
    void drop() {
      answer.reset();
      failure = nullptr;
    }
  };

  class AheadDrives final : public DriveInfo {
   public:
    explicit AheadDrives(TailAhead& tail) : tail_(tail) {}
    Expected<std::vector<FixedDrive>> fixedDrives() override;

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

  DriveInfo& systemDrives_;
  ProcessSnapshot& systemProcesses_;
  Firmware& systemFirmware_;
  AheadDrives drives_{*this};
  AheadProcesses processes_{*this};
  AheadFirmware firmware_{*this};
  Ahead<std::vector<FixedDrive>> driveList_;
  Ahead<std::vector<ProcessEntry>> processList_;
  Ahead<std::vector<BiosFacts>> biosList_;
  std::unique_ptr<Completion> done_ = std::make_unique<Completion>();
  std::thread thread_;
};

}  // namespace profiler
