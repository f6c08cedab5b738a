#include "sysinfo/wan_address_fetch.h"

#include <system_error>
#include <utility>

namespace profiler {

WanAddressFetch::WanAddressFetch(Fetch fetch) : fetch_(std::move(fetch)) {
  try {
    thread_ = std::thread([this] { run(); });
    aside_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: take() fetches in the caller's thread.
  }
}

WanAddressFetch::~WanAddressFetch() {
  if (thread_.joinable()) thread_.join();
}

void WanAddressFetch::run() {
  // Only this thread touches the members until take() has joined it.
  try {
    result_ = fetch_([this](std::string_view line) { lines_.emplace_back(line); });
  } catch (...) {
    failure_ = std::current_exception();
  }
  finished_.store(true);
  done_.finish();
}

std::optional<std::string> WanAddressFetch::take(const DebugLog& log) {
  if (taken_) return std::nullopt;
  taken_ = true;
  if (thread_.joinable()) {
    thread_.join();
  } else {
    run();
  }
  if (log) {
    for (const std::string& line : lines_) log(line);
  }
  if (failure_) std::rethrow_exception(failure_);
  return std::move(result_);
}

}  // namespace profiler
