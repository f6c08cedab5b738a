#include <memory>

#include "platform/app_runtime/app_runtime_posix.h"
#include "platform/computer_and_account/computer_and_account_posix.h"
#include "platform/default_printer/default_printer_posix.h"
#include "platform/directx/directx_posix.h"
#include "platform/display/display_posix.h"
#include "platform/download/download_posix.h"
#include "platform/drive_info/drive_info_posix.h"
#include "platform/environment/environment_posix.h"
#include "platform/firmware/firmware_posix.h"
#include "platform/locale_info/locale_info_posix.h"
#include "platform/mail_client/mail_client_posix.h"
#include "platform/memory_and_os_version/memory_and_os_version_posix.h"
#include "platform/multimedia/multimedia_posix.h"
#include "platform/owned_platform.h"
#include "platform/process_snapshot/process_snapshot_posix.h"
#include "platform/processor/processor_posix.h"
#include "platform/settings_store/settings_store_posix.h"
#include "platform/sockets/sockets_posix.h"
#include "platform/sound_system/sound_system_posix.h"
#include "platform/system_folder/system_folder_posix.h"
#include "platform/taskbar/taskbar_posix.h"
#include "platform/text_file/text_file_posix.h"
#include "platform/uptime/uptime_posix.h"
#include "platform/viewer/viewer_posix.h"

namespace profiler {
namespace {

using PosixPlatform =
    OwnedPlatform<PosixAppRuntime, PosixTextFiles, PosixViewer, PosixEnvironment, PosixProcessor,
                  PosixDefaultPrinter, PosixTaskbar, PosixDirectX, PosixLocaleInfo,
                  PosixComputerAndAccount, PosixSystemFolder, PosixUptime, PosixSettingsStore,
                  PosixDownload, PosixSockets, PosixMemoryAndOsVersion, PosixDisplay,
                  PosixMultimedia, PosixSoundSystem, PosixDriveInfo, PosixProcessSnapshot,
                  PosixFirmware, PosixMailClient>;

}  // namespace

// Each implementation is default-constructed here, so a type in the list needs a constructor
// without required arguments. The references from services() are valid only while the returned
// object lives.
std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<PosixPlatform>(); }

}  // namespace profiler
