#include <memory>

#include "platform/app_runtime/app_runtime_win32.h"
#include "platform/computer_and_account/computer_and_account_win32.h"
#include "platform/default_printer/default_printer_win32.h"
#include "platform/directx/directx_win32.h"
#include "platform/display/display_win32.h"
#include "platform/download/download_win32.h"
#include "platform/drive_info/drive_info_win32.h"
#include "platform/environment/environment_win32.h"
#include "platform/firmware/firmware_win32.h"
#include "platform/locale_info/locale_info_win32.h"
#include "platform/mail_client/mail_client_win32.h"
#include "platform/memory_and_os_version/memory_and_os_version_win32.h"
#include "platform/multimedia/multimedia_win32.h"
#include "platform/owned_platform.h"
#include "platform/process_snapshot/process_snapshot_win32.h"
#include "platform/processor/processor_win32.h"
#include "platform/settings_store/settings_store_win32.h"
#include "platform/sockets/sockets_win32.h"
#include "platform/sound_system/sound_system_win32.h"
#include "platform/system_folder/system_folder_win32.h"
#include "platform/taskbar/taskbar_win32.h"
#include "platform/text_file/text_file_win32.h"
#include "platform/uptime/uptime_win32.h"
#include "platform/viewer/viewer_win32.h"

namespace profiler {
namespace {

using Win32Platform =
    OwnedPlatform<Win32AppRuntime, Win32TextFiles, Win32Viewer, Win32Environment, Win32Processor,
                  Win32DefaultPrinter, Win32Taskbar, Win32DirectX, Win32LocaleInfo,
                  Win32ComputerAndAccount, Win32SystemFolder, Win32Uptime, Win32SettingsStore,
                  Win32Download, Win32Sockets, Win32MemoryAndOsVersion, Win32Display,
                  Win32Multimedia, Win32SoundSystem, Win32DriveInfo, Win32ProcessSnapshot,
                  Win32Firmware, Win32MailClient>;

}  // namespace

// Defines the same function as platform_posix.cpp, so a program can link only one of the two. The
// caller owns the result, and destroying it through HostPlatform's virtual destructor ends all the
// services with it.
std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<Win32Platform>(); }

}  // namespace profiler
