// The built-in HTTP client's response reader on arbitrary answers, as a hostile or broken server
// (or a proxy) could send them. The first two bytes choose how the answer arrives in pieces and
// the body limit; the rest is the byte stream.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/http_get.h"

namespace {

using profiler::HttpResponseReader;
using State = HttpResponseReader::State;

State readAll(HttpResponseReader& reader, std::string_view stream, std::uint8_t pieces) {
  State state = State::NeedMore;
  std::uint32_t random = pieces | 1u;
  while (state == State::NeedMore && !stream.empty()) {
    std::size_t take = stream.size();
    if (pieces != 0) {
      random = random * 1103515245u + 12345u;  // any spread of piece sizes will do
      take = 1 + (random >> 16) % 97;
      if (take > stream.size()) take = stream.size();
    }
    state = reader.feed(stream.substr(0, take));
    stream.remove_prefix(take);
  }
  if (state == State::NeedMore) state = reader.finish();
  return state;
}

bool hitALengthLimit(const HttpResponseReader& reader) {
  return reader.error().find("too long") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t pieces = data[0];
  // Small limits reach the "larger than expected" paths; 0xFF keeps the real one.
  const std::size_t maxBody = data[1] == 0xFF ? std::size_t{1} << 20 : data[1];
  const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);

  profiler::fuzz::noExceptionEscapes([&] {
    HttpResponseReader whole(maxBody);
    HttpResponseReader split(maxBody);
    const State wholeState = readAll(whole, stream, 0);
    const State splitState = readAll(split, stream, pieces);

    for (const HttpResponseReader* reader : {&whole, &split}) {
      FUZZ_CHECK(reader->body().size() <= maxBody);
      FUZZ_CHECK(reader->body().size() <= stream.size());
    }
    FUZZ_CHECK(wholeState != State::NeedMore);
    FUZZ_CHECK(wholeState != State::Failed || !whole.error().empty());
    if (wholeState == State::Complete) {
      // A three-digit status, and never an interim one: those are skipped.
      FUZZ_CHECK(whole.status() >= 0 && whole.status() <= 999);
      FUZZ_CHECK(whole.status() < 100 || whole.status() >= 200);
    }

    // How the answer is cut into pieces by the network must not change what it says; only the
    // head and chunk-line limits, checked while waiting for more, may differ.
    if (!hitALengthLimit(whole) && !hitALengthLimit(split)) {
      FUZZ_CHECK(wholeState == splitState);
      if (wholeState == State::Complete) {
        FUZZ_CHECK(whole.status() == split.status());
        FUZZ_CHECK(whole.body() == split.body());
      }
    }

    // Bytes after the end of the answer are ignored.
    const std::string body = whole.body();
    FUZZ_CHECK(whole.feed("HTTP/1.1 200 OK\r\n\r\ntrailing") == wholeState);
    FUZZ_CHECK(whole.body() == body);
  });
  return 0;
}
