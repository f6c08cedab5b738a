/*
 * Finds the computer's public address by downloading a web page and cutting the address out of its
 * text, and its local address by asking the sockets library for the host name and that name's
 * first address. The public path runs from AskWanAddress through SaveUrlToFile to addressInPage
 * and reports trouble in its result. The local path reports trouble through showMessage and must
 * keep StartSockets and StopSockets paired.
 */
#include "sysinfo/network_addresses.h"

#include <cstdint>
#include <vector>

#include "common/number_format.h"
#include "common/text_trim.h"
#include "common/visible_text.h"
#include "platform/download/download.h"
#include "platform/sockets/sockets.h"

namespace profiler {
namespace {

constexpr std::string_view kMarker = "var ip =";
// Winsock packs the requested version as one byte each for major and minor, so this asks for 1.1.
constexpr std::uint16_t kSocketsVersion11 = 0x0101;
constexpr int kMinimumSockets = 1;

}  // namespace

std::string publicIpPageUrl(std::string_view host) {
  return "http://" + std::string(host) + std::string(kPublicIpPagePath);
}

namespace {

// The address between the apostrophes after the marker; nothing when the page holds none.
std::optional<std::string> addressInPage(std::string_view page) {
  // Positions below count from 1 as the page format was first described; 0 means "not found".
  size_t marker = page.find(kMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  size_t p = marker + 1;
  // The opening apostrophe is searched from p + 1, i.e. index p.
  size_t opening = page.find('\'', p);
  size_t q = opening == std::string_view::npos ? 0 : opening + 1;
  // The closing one from q + 2, one past the address's first character, i.e. index q + 1.
  size_t closing = page.find('\'', q + 1);
  if (closing == std::string_view::npos) return std::nullopt;
  size_t r = closing + 1;
  return std::string(page.substr(q, r - q - 1));
}

}  // namespace

// The address comes back as the page holds it; escaping control characters is done in
// AskWanAddress, not here.
std::string WanAddressFromPage(std::string_view page) {
  return addressInPage(page).value_or(std::string(kWanFailureText));
}

std::optional<std::string> SaveUrlToFile(Download& download, const std::string& url,
                                         const DebugLog& log) {
  Expected<std::string> copy = download.downloadToTempFile(url);
  if (copy) return *copy;
  if (log) log("WAN address: the page was not fetched: " + copy.error().message);
  return std::nullopt;
}

WanAnswer AskWanAddress(Download& download, std::string_view host, const DebugLog& log) {
  std::string url = publicIpPageUrl(host);
  // Dropping the cached entry first, under the same URL, keeps the download from being answered
  // with an old page.
  download.deleteUrlCacheEntry(url);
  std::optional<std::string> copy = SaveUrlToFile(download, url, log);
  if (!copy) return {std::string(kWanFailureText), false};
  Expected<std::string> page = download.readWholeFile(*copy);
  // The copy is removed before the read is checked, so a failed read leaves no file behind either.
  download.removeFile(*copy);
  if (!page) return {std::nullopt, false};
  std::optional<std::string> address = addressInPage(*page);
  if (!address) return {std::string(kWanFailureText), false};
  // The page is whatever the network hands us: its address shows its control characters.
  return {visibleText(*address), true};
}

std::optional<std::string> FetchWanAddress(Download& download, std::string_view host,
                                           const DebugLog& log) {
  return AskWanAddress(download, host, log).shown;
}

// True means the sockets library is started and the caller owes one StopSockets. On false nothing
// is owed: a refused startup needs no cleanup, and the later rejections clean up themselves.
bool StartSockets(Sockets& sockets, const ShowMessage& showMessage) {
  Expected<SocketsGrant> grant = sockets.startup(kSocketsVersion11);
  if (!grant) {
    showMessage("The 32-bit Windows Socket is not responding.");
    return false;
  }
  if (grant->maxSockets < kMinimumSockets) {
    showMessage("This application requires a minimum of " + decimal(kMinimumSockets) +
                " supported sockets.");
    StopSockets(sockets, showMessage);
    return false;
  }
  int major = grant->majorVersion;
  int minor = grant->minorVersion;
  // Accepts 1.1 and anything higher: 1.0 is rejected, 2.0 passes on its major number alone.
  if (major < 1 || (major == 1 && minor < 1)) {
    showMessage("Sockets version " + decimal(major) + "." + decimal(minor) +
                " is not supported by 32-bit Windows Sockets.");
    StopSockets(sockets, showMessage);
    return false;
  }
  return true;
}

void StopSockets(Sockets& sockets, const ShowMessage& showMessage) {
  if (!sockets.cleanup()) showMessage("Socket error occurred in Cleanup.");
}

std::string FetchLanAddress(Sockets& sockets, const ShowMessage& showMessage) {
  if (!StartSockets(sockets, showMessage)) return {};
  std::optional<std::string> name = sockets.hostName();
  if (!name) {
    // The error code is fetched before any message or cleanup, since later calls could replace it.
    int error = sockets.lastError();
    // A number that is not negative is written with a blank in front of it.
    std::string number = error >= 0 ? " " + decimal(error) : decimal(error);
    showMessage("Windows Sockets error " + number +
                " has occurred. Unable to successfully get Host Name.");
    StopSockets(sockets, showMessage);
    return {};
  }
  std::string host = trimBlanks(*name);
  std::optional<std::vector<std::uint8_t>> address = sockets.firstAddress(host);
  if (!address) {
    showMessage("Windows Sockets are not responding. Unable to successfully get Host Name.");
    StopSockets(sockets, showMessage);
    return {};
  }
  std::string text;
  for (std::uint8_t byte : *address) text += decimal(static_cast<int>(byte)) + ".";
  // Each byte was written with a dot after it, so 192, 168, 1, 20 gives "192.168.1.20." and the
  // last dot goes. The test keeps pop_back away from an empty string.
  if (!text.empty()) text.pop_back();
  StopSockets(sockets, showMessage);
  return text;
}

}  // namespace profiler
