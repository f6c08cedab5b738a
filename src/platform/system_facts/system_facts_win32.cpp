#include "platform/system_facts/system_facts_win32.h"

#include <windows.h>
#include <winsock2.h>

#include "common/number_format.h"
#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

/// The last error's failure, its text led by the call that failed.
PlatformError lastError(const std::string& what) {
  PlatformError error = win32::lastError();
  error.message = what + ": " + error.message;
  return error;
}

}  // namespace

std::optional<std::string> Win32SystemFacts::accountName() {
  char buffer[257] = {};  // UNLEN + 1
  DWORD size = sizeof buffer;
  if (!GetUserNameA(buffer, &size)) return std::nullopt;
  return win32::utf8FromAnsiField(buffer, sizeof buffer);
}

std::vector<std::string> Win32SystemFacts::networkAddresses() {
  // The host name's IPv4 addresses, as Windows Sockets 1.1 lists them for the machine itself.
  std::vector<std::string> addresses;
  WSADATA data{};
  if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return addresses;
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) == 0) {
    if (const hostent* host = gethostbyname(name); host != nullptr && host->h_length == 4) {
      for (char** entry = host->h_addr_list; entry != nullptr && *entry != nullptr; ++entry) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*entry);
        if (bytes[0] == 127) continue;
        std::string text;
        for (int i = 0; i < 4; ++i) {
          if (i > 0) text.push_back('.');
          text += decimal(static_cast<int>(bytes[i]));
        }
        addresses.push_back(text);
      }
    }
  }
  WSACleanup();
  return addresses;
}

Expected<std::optional<std::string>> Win32SystemFacts::systemDirectory() {
  std::string buffer(kSystemDirectoryBuffer, ' ');
  UINT result = GetSystemDirectoryA(buffer.data(), static_cast<UINT>(kSystemDirectoryBuffer));
  if (result == 0) return lastError("GetSystemDirectoryA");
  // Too small a buffer: the call answers the size it needs and writes nothing.
  if (result >= kSystemDirectoryBuffer) return std::optional<std::string>();
  return std::optional<std::string>(win32::utf8FromAnsiField(buffer.data(), buffer.size()));
}

Expected<std::string> Win32SystemFacts::computerName() {
  std::string buffer(16, ' ');
  DWORD size = 16;
  if (!GetComputerNameA(buffer.data(), &size)) return lastError("GetComputerNameA");
  size_t end = buffer.find('\0');
  if (end == std::string::npos) return failure(ErrorKind::Failed, "GetComputerNameA: no name");
  return win32::utf8FromAnsi(std::string_view(buffer.data(), end));
}

Expected<std::uint64_t> Win32SystemFacts::millisecondsSinceBoot() {
  // GetTickCount wraps to 0 after 49.7 days; its 64-bit form does not.
  return static_cast<std::uint64_t>(GetTickCount64());
}

Status Win32SystemFacts::createDirectory(const std::string& path) {
  if (!CreateDirectoryW(win32::wideFromUtf8(path).c_str(), nullptr))
    return lastError("CreateDirectory");
  return Done{};
}

}  // namespace profiler
