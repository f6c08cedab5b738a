/*
 * Wraps the Winsock calls behind the Sockets interface. startup() has to succeed before hostName()
 * and firstAddress() can work, and cleanup() balances it. networkAddresses() stands apart: it
 * makes its own start-up and release, so it needs no earlier startup().
 */
#include "platform/sockets/sockets_win32.h"

#include <winsock2.h>

#include <cstring>

#include "common/number_format.h"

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
  // A name that fills the buffer may arrive without a NUL, so the last byte is forced to zero.
  buffer[sizeof buffer - 1] = '\0';
  return std::string(buffer);
}

int Win32Sockets::lastError() { return WSAGetLastError(); }

std::optional<std::vector<std::uint8_t>> Win32Sockets::firstAddress(const std::string& hostName) {
  // The hostent belongs to Winsock and later calls on the thread may overwrite it, so the address
  // bytes are copied out before returning.
  hostent* entry = gethostbyname(hostName.c_str());
  if (entry == nullptr || entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr ||
      entry->h_length <= 0) {
    return std::nullopt;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry->h_addr_list[0]);
  return std::vector<std::uint8_t>(bytes, bytes + entry->h_length);
}

bool Win32Sockets::cleanup() { return WSACleanup() == 0; }

std::vector<std::string> Win32Sockets::networkAddresses() {
  // The host name's IPv4 addresses, as Windows Sockets 1.1 lists them for the machine itself.
  std::vector<std::string> addresses;
  WSADATA data{};
  // Winsock counts start-ups per process, so the matching WSACleanup below does not end a start-up
  // made through startup().
  if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return addresses;
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) == 0) {
    // The loop below reads four bytes per address, so other lengths are refused.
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

}  // namespace profiler
