#pragma once
// A small HTTP/1.1 client for one plain-http GET: the public-IP page needs nothing more, and a
// general library (libcurl with its TLS, Kerberos and LDAP dependencies) costs milliseconds and
// megabytes to load for it.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/expected.h"

namespace profiler {

struct HttpLimits {
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds transferTimeout{15000};  ///< the whole request, connection included
  std::size_t maxBodyBytes = 1u << 20;               ///< a longer body is a failed request
};

/// Where a request goes: the host and port to connect to.
struct HttpEndpoint {
  std::string host;  ///< without the brackets of an IPv6 literal
  std::string port;
};

/// An http:// URL taken apart; nullopt for any other scheme or a malformed one.
struct HttpUrl {
  HttpEndpoint endpoint;
  std::string authority;  ///< host[:port] as written, for the Host header
  std::string path;       ///< from the first '/', "/" when absent
};
std::optional<HttpUrl> parseHttpUrl(std::string_view url);

/// The proxy for `host`, from the http_proxy and no_proxy/NO_PROXY values as libcurl reads them:
/// empty or "*"-matching no_proxy entries, and suffix matches on a dot boundary, bypass the proxy.
/// nullopt when the request goes direct; a failure when http_proxy cannot be used.
Expected<std::optional<HttpEndpoint>> proxyFor(std::string_view host, std::string_view httpProxy,
                                               std::string_view noProxy);

/// The body of a 2xx answer to GET `url` with "Cache-Control: no-cache", through the proxy the
/// environment names. Content-Length, chunked and read-to-close bodies are understood; anything
/// else, a non-2xx status, a timeout or a body above the limit is a failure.
Expected<std::string> httpGet(const std::string& url, const HttpLimits& limits);

/// Decodes an answer as it arrives. Exposed for tests of its framing rules.
class HttpResponseReader {
 public:
  enum class State { NeedMore, Complete, Failed };

  explicit HttpResponseReader(std::size_t maxBodyBytes) : maxBody_(maxBodyBytes) {}
  /// Feeds the next received bytes.
  State feed(std::string_view bytes);
  /// The peer closed the connection: completes a read-to-close body, fails anything unfinished.
  State finish();
  const std::string& body() const { return body_; }
  int status() const { return status_; }
  const std::string& error() const { return error_; }

 private:
  enum class Framing { Length, Chunked, UntilClose };
  enum class Chunk { Size, Data, DataEnd };
  State step();
  State parseHead();
  State decodeChunks();
  State fail(std::string why);
  State appendBody(std::string_view bytes);

  std::size_t maxBody_;
  std::string raw_;       ///< received and not yet consumed
  std::size_t used_ = 0;  ///< consumed bytes at the front of raw_
  bool headDone_ = false;
  int status_ = 0;
  Framing framing_ = Framing::UntilClose;
  std::size_t length_ = 0;  ///< Content-Length, or what is left of the current chunk
  Chunk chunk_ = Chunk::Size;
  std::string body_;
  std::string error_;
  State state_ = State::NeedMore;
};

}  // namespace profiler
