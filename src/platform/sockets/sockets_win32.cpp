#include "platform/sockets/sockets_win32.h"

#include <winsock2.h>

#include <cstring>

namespace profiler {

Expected<SocketsGrant> Win32Sockets::startup(std::uint16_t requestedVersion) {
  WSADATA data;
  std::memset(&data, 0, sizeof data);
  if (WSAStartup(requestedVersion, &data) != 0) {
    return failure(ErrorKind::Failed, "WSAStartup failed");
  }
  SocketsGrant grant;
  grant.majorVersion = LOBYTE(data.wVersion);
  grant.minorVersion = HIBYTE(data.wVersion);
  grant.maxSockets = data.iMaxSockets;
  return grant;
}

std::optional<std::string> Win32Sockets::hostName() {
  char buffer[256] = {};
  if (gethostname(buffer, 256) == SOCKET_ERROR) return std::nullopt;
  buffer[sizeof buffer - 1] = '\0';
  return std::string(buffer);
}

int Win32Sockets::lastError() { return WSAGetLastError(); }

std::optional<std::vector<std::uint8_t>> Win32Sockets::firstAddress(const std::string& hostName) {
  hostent* entry = gethostbyname(hostName.c_str());
  if (entry == nullptr || entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr ||
      entry->h_length <= 0) {
    return std::nullopt;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry->h_addr_list[0]);
  return std::vector<std::uint8_t>(bytes, bytes + entry->h_length);
}

bool Win32Sockets::cleanup() { return WSACleanup() == 0; }

}  // namespace profiler
