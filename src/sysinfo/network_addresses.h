#pragma once
// Module InfoModule: the computer's public (WAN) and local (LAN) addresses as text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/run_step.h"
#include "common/show_message.h"

namespace profiler {

class Download;
class Sockets;

inline constexpr std::string_view kWanFailureText = "Zarvo can't get you wan ip address";
inline constexpr std::string_view kPublicIpPagePath = "/resources/tools/getpublicip.shtml";

/// "http://" + host + the page's path; `host` may carry a port ("host:8080").
std::string publicIpPageUrl(std::string_view host);

/// The address cut from the page's text: the characters between the apostrophes that follow
/// "var ip =". The WAN failure text when the marker or the closing apostrophe is missing.
std::string WanAddressFromPage(std::string_view page);

/// The path of the private copy the platform saved the page at `url` as; nothing when the
/// download failed, after a line to `log` that says why.
std::optional<std::string> SaveUrlToFile(Download& download, const std::string& url,
                                         const DebugLog& log = {});

/// The public address, or the WAN failure text when the page cannot be fetched or holds no
/// address. Nothing when the saved copy cannot be read back (the caller keeps what it showed).
/// The copy is a private temporary file, removed again on every path.
std::optional<std::string> FetchWanAddress(Download& download, std::string_view host,
                                           const DebugLog& log = {});

/// What a fetch of the public address found: the text System Info writes (as FetchWanAddress
/// gives it) and whether the page held an address at all.
struct WanAnswer {
  std::optional<std::string> shown;
  bool found = false;
};

/// FetchWanAddress, saying whether it found an address.
WanAnswer AskWanAddress(Download& download, std::string_view host, const DebugLog& log = {});

bool StartSockets(Sockets& sockets, const ShowMessage& showMessage);
void StopSockets(Sockets& sockets, const ShowMessage& showMessage);

/// The first address of the computer's host name as dotted decimal text; "" on any failure,
/// after a message.
std::string FetchLanAddress(Sockets& sockets, const ShowMessage& showMessage);

}  // namespace profiler
