// The public-IP page parser on arbitrary pages: the page comes from the network.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "sysinfo/network_addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  profiler::fuzz::noExceptionEscapes([&] {
    const std::string address = profiler::WanAddressFromPage(page);
    if (address == profiler::kWanFailureText) return;
    // An address is cut from the page, and only from a page that has the marker.
    FUZZ_CHECK(address.size() < page.size());
    FUZZ_CHECK(profiler::fuzz::occursIn(address, page));
    FUZZ_CHECK(profiler::fuzz::occursIn("var ip =", page));
  });
  return 0;
}
