/*
 * Asks the system for the report's later answers on two background threads and hands each out
 * once. gatherAside() fills the slots; a wrapped service joins the gathering thread, then takes
 * its slot, or asks the system itself when the slot is empty, as on a second call. The slots have
 * no lock: joining before reading is what keeps them from being read while they are written. The
 * sound survey has its own thread and join, so taking it does not wait for the other answers.
 */
#include "app/tail_ahead.h"

#include <system_error>

#include "sysinfo/network_addresses.h"

namespace profiler {

// Finished at once, so that a caller waiting on done() before the first gatherAside() is not held
// up.
TailAhead::TailAhead(TailServices system) : system_(system) { done_->finish(); }

// Destroying a std::thread that is still joinable ends the program, and both threads use this
// object's members.
TailAhead::~TailAhead() {
  settle();
  settleSound();
}

void TailAhead::settle() {
  if (thread_.joinable()) thread_.join();
}

void TailAhead::settleSound() {
  if (soundThread_.joinable()) soundThread_.join();
}

void TailAhead::dropAll() {
  lan_.drop();
  mode_.drop();
  osVersion_.drop();
  memory_.drop();
  runningPrograms_.drop();
  defaultPrinter_.drop();
  driveList_.drop();
  processList_.drop();
  biosList_.drop();
  sound_.drop();
}

TailAhead::LanLookup TailAhead::lookUpLan() {
  LanLookup lookup;
  lookup.address = FetchLanAddress(
      system_.sockets, [&lookup](const std::string& text) { lookup.messages.push_back(text); });
  return lookup;
}

bool TailAhead::gatherAside() {
  // Both threads of an earlier run must have ended before their slots are cleared and the
  // Completion is replaced. A reference got from done() before this call is not valid after it.
  settle();
  settleSound();
  dropAll();
  done_ = std::make_unique<Completion>();
  try {
    // Only the new thread touches the answers until settle() has joined it. The answers come in
    // the report's order, so the first to be written is the first to be had.
    thread_ = std::thread([this] {
      lan_.ask([this] { return lookUpLan(); });
      mode_.ask([this] { return system_.display.currentMode(); });
      osVersion_.ask([this] { return system_.memoryAndOs.osVersion(); });
      memory_.ask([this] { return system_.memoryAndOs.memory(); });
      runningPrograms_.ask([this] { return system_.taskbar.runningProgramCount(); });
      defaultPrinter_.ask([this] { return system_.printer.defaultPrinter(); });
      driveList_.ask([this] { return system_.drives.fixedDrives(); });
      processList_.ask([this] { return system_.processes.take(); });
      biosList_.ask([this] { return system_.firmware.bioses(); });
      // Comes after the last answer of this thread; the sound survey is not part of what done()
      // announces.
      done_->finish();
    });
  } catch (const std::system_error&) {
    // No thread will finish the new Completion, so it is finished here; the slots stay empty and
    // the steps ask for themselves.
    done_->finish();
    return false;
  }
  // The sound server is asked on a thread of its own: a slow server (or Core Audio under Wine)
  // then holds up nothing the report writes before the findings. Without a thread, the findings
  // ask it themselves.
  try {
    soundThread_ = std::thread([this] { sound_.ask([this] { return system_.sound.survey(); }); });
  } catch (const std::system_error&) {
  }
  return true;
}

std::string TailAhead::lanAddress(const ShowMessage& showMessage) {
  settle();
  LanLookup lookup = lan_.take([this] { return lookUpLan(); });
  // The held messages are shown on the caller's thread, before the address is returned; without a
  // callback they are dropped.
  if (showMessage) {
    for (const std::string& text : lookup.messages) showMessage(text);
  }
  return lookup.address;
}

Expected<DisplayMode> TailAhead::AheadDisplay::currentMode() {
  tail_.settle();
  return tail_.mode_.take([this] { return tail_.system_.display.currentMode(); });
}

Expected<MemoryStatus> TailAhead::AheadMemoryAndOs::memory() {
  tail_.settle();
  return tail_.memory_.take([this] { return tail_.system_.memoryAndOs.memory(); });
}

Expected<OsVersion> TailAhead::AheadMemoryAndOs::osVersion() {
  tail_.settle();
  return tail_.osVersion_.take([this] { return tail_.system_.memoryAndOs.osVersion(); });
}

Expected<std::uint64_t> TailAhead::AheadTaskbar::runningProgramCount() {
  tail_.settle();
  return tail_.runningPrograms_.take(
      [this] { return tail_.system_.taskbar.runningProgramCount(); });
}

Expected<std::string> TailAhead::AheadPrinter::defaultPrinter() {
  tail_.settle();
  return tail_.defaultPrinter_.take([this] { return tail_.system_.printer.defaultPrinter(); });
}

Expected<std::vector<FixedDrive>> TailAhead::AheadDrives::fixedDrives() {
  tail_.settle();
  return tail_.driveList_.take([this] { return tail_.system_.drives.fixedDrives(); });
}

// The answer depends on the folder asked about, so none is gathered ahead and there is no slot to
// wait for.
Expected<FolderSpace> TailAhead::AheadDrives::folderSpace(const std::string& folder) {
  return tail_.system_.drives.folderSpace(folder);
}

Expected<std::vector<ProcessEntry>> TailAhead::AheadProcesses::take() {
  tail_.settle();
  return tail_.processList_.take([this] { return tail_.system_.processes.take(); });
}

Expected<std::vector<BiosFacts>> TailAhead::AheadFirmware::bioses() {
  tail_.settle();
  return tail_.biosList_.take([this] { return tail_.system_.firmware.bioses(); });
}

SoundSurvey TailAhead::soundSurvey() {
  settleSound();
  return sound_.take([this] { return system_.sound.survey(); });
}

}  // namespace profiler
