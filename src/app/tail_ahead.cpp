/*
 * Fetches drives, processes and BIOS facts on a second thread and hands each result to the first
 * caller that wants it. gatherAside() fills three slots; the wrapper services join the thread,
 * then empty their slot or query the system directly. Joining before every access is what lets the
 * slots go without a lock.
 */
#include "app/tail_ahead.h"

#include <system_error>

namespace profiler {

TailAhead::TailAhead(DriveInfo& drives, ProcessSnapshot& processes, Firmware& firmware)
    : systemDrives_(drives), systemProcesses_(processes), systemFirmware_(firmware) {}

TailAhead::~TailAhead() { settle(); }

void TailAhead::settle() {
  if (thread_.joinable()) thread_.join();
}

bool TailAhead::gatherAside() {
  // An earlier thread still writes the slots and done_, so it must end before they are reset or
  // replaced.
  settle();
  driveList_.drop();
  processList_.drop();
  biosList_.drop();
  done_ = std::make_unique<Completion>();
  try {
    // Only the new thread touches the answers until settle() has joined it. The steps come in
    // the report's order: drives, processes, BIOS.
    thread_ = std::thread([this] {
      driveList_.ask([this] { return systemDrives_.fixedDrives(); });
      processList_.ask([this] { return systemProcesses_.take(); });
      biosList_.ask([this] { return systemFirmware_.bioses(); });
      done_->finish();
    });
  } catch (const std::system_error&) {
    // No thread will finish this, so a waiter would otherwise hang.
    done_->finish();
    return false;
  }
  return true;
}

Expected<std::vector<FixedDrive>> TailAhead::AheadDrives::fixedDrives() {
  tail_.settle();
  return tail_.driveList_.take([this] { return tail_.systemDrives_.fixedDrives(); });
}

Expected<std::vector<ProcessEntry>> TailAhead::AheadProcesses::take() {
  tail_.settle();
  return tail_.processList_.take([this] { return tail_.systemProcesses_.take(); });
}

Expected<std::vector<BiosFacts>> TailAhead::AheadFirmware::bioses() {
  tail_.settle();
  return tail_.biosList_.take([this] { return tail_.systemFirmware_.bioses(); });
}

}  // namespace profiler
