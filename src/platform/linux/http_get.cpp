/*
 * Fetches one page over a non-blocking socket: the URL is taken apart, the environment's proxy is
 * chosen or bypassed, a connection is made, the request is sent and the answer is decoded as it
 * arrives. Waits on the socket go through poll against a fixed point in time, so a retried wait
 * gets only what is left. The response reader is a state machine that knows nothing of sockets:
 * httpGet passes it received bytes with feed until it reports Complete or Failed, and calls finish
 * when the peer closes. Its raw_ buffer and used_ offset carry partial input from one call to the
 * next.
 */
#include "platform/linux/http_get.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/linux/read_file.h"

namespace profiler {
namespace {

using Clock = std::chrono::steady_clock;
// Bounds what raw_ may hold while the blank line that ends the headers has not arrived.
constexpr std::size_t kMaxHeadBytes = 64u << 10;
constexpr std::size_t kMaxChunkLine = 1024;

// ASCII only and independent of the locale, unlike std::tolower, so header names compare alike on
// every machine.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsNoCase(std::string_view a, std::string_view b) {
  // Equal lengths are also what keeps b[i] in range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Returns a view into the caller's text, so the result must not outlive that text.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

/// host[:port] or [v6]:port into its parts; false when malformed.
bool splitAuthority(std::string_view authority, HttpEndpoint& endpoint) {
  // "[::1]:8080" gives host "::1" and port "8080"; "[::1]" or a bare "example.com" keeps port 80.
  // The brackets are dropped because getaddrinfo wants the address without them.
  std::string_view host = authority;
  std::string_view port = "80";
  if (!authority.empty() && authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(1, close - 1);
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
    }
  } else if (std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  // Refuses "host:" for its empty port and ":80" for its empty host.
  if (host.empty() || port.empty() || port.size() > 5) return false;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
  }
  // Written only after all checks, so a refused authority leaves the endpoint as it was.
  endpoint.host = std::string(host);
  endpoint.port = std::string(port);
  return true;
}

bool hasHttpScheme(std::string_view& text) {
  constexpr std::string_view kScheme = "http://";
  if (text.size() < kScheme.size() || !equalsNoCase(text.substr(0, kScheme.size()), kScheme)) {
    return false;
  }
  text.remove_prefix(kScheme.size());
  return true;
}

bool noProxyMatches(std::string_view host, std::string_view noProxy) {
  while (!noProxy.empty()) {
    // Comma and blank both separate entries, so "a, b" yields an empty entry between them, which
    // is skipped below.
    std::size_t end = noProxy.find_first_of(", ");
    std::string_view entry = trim(noProxy.substr(0, end));
    noProxy = end == std::string_view::npos ? std::string_view{} : noProxy.substr(end + 1);
    if (entry.empty()) continue;
    if (entry == "*") return true;
    // ".example.com" and "example.com" mean the same here: the domain itself and everything under
    // it.
    if (entry.front() == '.') entry.remove_prefix(1);
    // The host arrives without IPv6 brackets, so an entry written as "[::1]" must lose its own to
    // compare equal.
    if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
      entry = entry.substr(1, entry.size() - 2);
    }
    if (equalsNoCase(host, entry)) return true;
    // The character before the suffix must be a dot. For entry "example.com" (11 characters), host
    // "a.example.com" (13) has its dot at index 1 and matches; "badexample.com" (14) has 'd' at
    // index 2 and does not.
    if (host.size() > entry.size() && host[host.size() - entry.size() - 1] == '.' &&
        equalsNoCase(host.substr(host.size() - entry.size()), entry)) {
      return true;
    }
  }
  return false;
}

std::string decimalText(long value) {
  // 24 characters hold any 64-bit value with its sign, so to_chars cannot run out of room. It
  // writes no terminating zero, hence the end pointer below.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Never negative, because poll reads a negative timeout as "wait forever".
int millisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

/// Waits for `events` on `fd` until the deadline; false on timeout.
bool waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    // Recomputed on each turn, so a wait interrupted by signals still ends at the same deadline.
    int left = millisecondsLeft(deadline);
    int ready = ::poll(&p, 1, left);
    // An error or hang-up counts as ready too; the caller's next call on the socket then reports
    // what happened.
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// Sole owner of a descriptor: copying is disabled because two owners would close the same number
// twice.
class Socket {
 public:
  Socket() = default;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { reset(-1); }
  // Closes the held descriptor before taking the new one, which lets connectTo reuse one object
  // for address after address. reset(-1) only closes.
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

/// Connects to the first address that answers before the deadline.
Status connectTo(const HttpEndpoint& endpoint, Clock::time_point deadline, Socket& socket) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* found = nullptr;
  int resolved = ::getaddrinfo(endpoint.host.c_str(), endpoint.port.c_str(), &hints, &found);
  if (resolved != 0) return failure(ErrorKind::NotFound, ::gai_strerror(resolved));
  // Holds the latest address's error, which is what the caller sees when none of them connects.
  PlatformError last = failure(ErrorKind::Failed, "no address to connect to");
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    socket.reset(
        ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
    if (socket.get() < 0) {
      last = errnoError(errno);
      continue;
    }
    if (::connect(socket.get(), a->ai_addr, a->ai_addrlen) == 0) break;
    // A non-blocking connect normally reports EINPROGRESS: the attempt has started and its result
    // comes later. Other errors rule out this address, so the next is tried.
    if (errno != EINPROGRESS) {
      last = errnoError(errno);
      socket.reset(-1);
      continue;
    }
    // All addresses share one deadline, so once it has passed there is no time left for the others
    // and the loop ends.
    if (!waitFor(socket.get(), POLLOUT, deadline)) {
      last = failure(ErrorKind::Failed, "the connection timed out");
      socket.reset(-1);
      break;
    }
    // Becoming writable only says that the attempt is over. SO_ERROR tells whether it succeeded,
    // and a refused connection shows up here.
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size);
    if (error == 0) break;
    last = errnoError(error);
    socket.reset(-1);
  }
  ::freeaddrinfo(found);
  // The loop leaves an open descriptor only on success; each failed attempt has reset the socket
  // to a negative one.
  if (socket.get() < 0) return last;
  return Done{};
}

// Sends until nothing is left, since a non-blocking send may take only part of the bytes; a full
// send buffer is waited out until the deadline.
Status sendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    // With MSG_NOSIGNAL a peer that has closed gives an EPIPE error instead of a SIGPIPE, which
    // would by default end the process.
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitFor(fd, POLLOUT, deadline)) return failure(ErrorKind::Failed, "sending timed out");
      continue;
    }
    return errnoError(errno);
  }
  return Done{};
}

// Turns an unset variable into empty text, because building a string_view from a null pointer is
// undefined.
const char* environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::optional<HttpUrl> parseHttpUrl(std::string_view url) {
  if (!hasHttpScheme(url)) return std::nullopt;
  std::size_t slash = url.find_first_of("/?#");
  std::string_view authority = url.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? "/" : url.substr(slash);
  std::size_t fragment = path.find('#');
  if (fragment != std::string_view::npos) path = path.substr(0, fragment);
  if (path.empty() || path.front() != '/') return std::nullopt;
  // User names in the URL are not needed here; refusing them keeps the Host header simple.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  // The URL's text goes into the request unescaped, where a blank or line break would end the
  // request target or the line early.
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
  }
  HttpUrl parsed;
  if (!splitAuthority(authority, parsed.endpoint)) return std::nullopt;
  parsed.authority = std::string(authority);
  parsed.path = std::string(path);
  return parsed;
}

Expected<std::optional<HttpEndpoint>> proxyFor(std::string_view host, std::string_view httpProxy,
                                               std::string_view noProxy) {
  httpProxy = trim(httpProxy);
  // The bypass is decided before the proxy value is examined, so an unusable http_proxy does not
  // fail a request that goes direct anyway.
  if (httpProxy.empty() || noProxyMatches(host, noProxy)) return std::optional<HttpEndpoint>{};
  std::string_view authority = httpProxy;
  if (authority.find("://") != std::string_view::npos && !hasHttpScheme(authority)) {
    return failure(ErrorKind::NotSupported, "only http:// proxies are supported");
  }
  // Drops a trailing slash or path: "proxy:3128/" becomes "proxy:3128".
  authority = authority.substr(0, authority.find('/'));
  if (authority.find('@') != std::string_view::npos) {
    return failure(ErrorKind::NotSupported, "proxies with a user name are not supported");
  }
  // A proxy without a port listens on 1080, as libcurl assumes.
  std::size_t bracket = authority.rfind(']');
  // The search starts at the closing bracket, so the colons inside "[::1]" are not taken for a
  // port separator.
  bool hasPort = authority.find(':', bracket == std::string_view::npos ? 0 : bracket) !=
                 std::string_view::npos;
  HttpEndpoint endpoint;
  if (!splitAuthority(hasPort ? std::string(authority) : std::string(authority) + ":1080",
                      endpoint)) {
    return failure(ErrorKind::Failed, "the http_proxy value is malformed");
  }
  return std::optional<HttpEndpoint>(std::move(endpoint));
}

Expected<std::string> httpGet(const std::string& url, const HttpLimits& limits) {
  Clock::time_point start = Clock::now();
  Clock::time_point deadline = start + limits.transferTimeout;
  // Connecting can never outlast the whole request: with a transfer timeout of 3000 ms and a
  // connect timeout of 5000 ms, both deadlines fall at 3000 ms.
  Clock::time_point connectDeadline = std::min(deadline, start + limits.connectTimeout);

  std::optional<HttpUrl> target = parseHttpUrl(url);
  if (!target) return failure(ErrorKind::NotSupported, "not a plain http:// address: " + url);
  // Only the lower-case http_proxy, as libcurl: HTTP_PROXY can come from a request header
  // when run under a web server.
  const char* noProxy = std::getenv("no_proxy");
  // Only an unset no_proxy falls back to the upper-case name; one that is set but empty still
  // wins.
  if (noProxy == nullptr) noProxy = environmentValue("NO_PROXY");
  Expected<std::optional<HttpEndpoint>> proxy =
      proxyFor(target->endpoint.host, environmentValue("http_proxy"), noProxy);
  if (!proxy) return proxy.error();

  Socket socket;
  Status connected =
      connectTo(proxy->has_value() ? **proxy : target->endpoint, connectDeadline, socket);
  if (!connected) return connected.error();

  std::string request = "GET ";
  // A proxy needs the absolute URL to know where to forward the request, while the server itself
  // gets only the path.
  request += proxy->has_value() ? "http://" + target->authority + target->path : target->path;
  // "Connection: close" suits a socket used for one request, and lets a body without a stated
  // length end with the connection.
  request += " HTTP/1.1\r\nHost: " + target->authority +
             "\r\nAccept: */*\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
  Status sent = sendAll(socket.get(), request, deadline);
  if (!sent) return sent.error();

  HttpResponseReader reader(limits.maxBodyBytes);
  HttpResponseReader::State state = HttpResponseReader::State::NeedMore;
  char buffer[16384];
  while (state == HttpResponseReader::State::NeedMore) {
    // Reads first and polls only when nothing is waiting. An interrupted call matches none of the
    // branches and is simply repeated.
    ssize_t n = ::recv(socket.get(), buffer, sizeof buffer, 0);
    if (n > 0) {
      state = reader.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    } else if (n == 0) {
      // A close may be the regular end of the body or a cut-off answer; the reader's framing
      // decides. Either result ends the loop, as finish never returns NeedMore.
      state = reader.finish();
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!waitFor(socket.get(), POLLIN, deadline)) {
        return failure(ErrorKind::Failed, "the answer timed out");
      }
    } else if (errno != EINTR) {
      return errnoError(errno);
    }
  }
  if (state == HttpResponseReader::State::Failed) return failure(ErrorKind::Failed, reader.error());
  // Redirects end here as well: a 301 is reported as a failure and its target is not followed.
  if (reader.status() < 200 || reader.status() > 299) {
    return failure(ErrorKind::Failed,
                   "the server answered with status " + decimalText(reader.status()));
  }
  return reader.body();
}

HttpResponseReader::State HttpResponseReader::fail(std::string why) {
  error_ = std::move(why);
  state_ = State::Failed;
  return state_;
}

// Checks before appending, so body_ never exceeds maxBody_; decodeChunks relies on that when it
// subtracts the two. NeedMore only means "no failure" here, and the callers decide whether the
// body is complete.
HttpResponseReader::State HttpResponseReader::appendBody(std::string_view bytes) {
  if (body_.size() + bytes.size() > maxBody_) return fail("the page is larger than expected");
  body_.append(bytes);
  return State::NeedMore;
}

HttpResponseReader::State HttpResponseReader::feed(std::string_view bytes) {
  // Complete and Failed are final: later bytes are ignored.
  if (state_ != State::NeedMore) return state_;
  raw_.append(bytes);
  // The parsing steps hold views into raw_, so the buffer may be trimmed only after step has
  // returned.
  state_ = step();
  // Drop what was consumed once it is worth the copy.
  if (used_ > 0 && (used_ == raw_.size() || used_ > 65536)) {
    raw_.erase(0, used_);
    used_ = 0;
  }
  return state_;
}

HttpResponseReader::State HttpResponseReader::finish() {
  if (state_ != State::NeedMore) return state_;
  if (headDone_ && framing_ == Framing::UntilClose) return state_ = State::Complete;
  return fail(headDone_ ? "the connection closed before the whole page arrived"
                        : "the connection closed without an answer");
}

HttpResponseReader::State HttpResponseReader::step() {
  if (!headDone_) {
    State head = parseHead();
    // Goes on to the body only when the headers are done and one is still expected. Unfinished
    // headers, an empty body and a failure all return here.
    if (!headDone_ || head != State::NeedMore) return head;
  }
  std::string_view rest = std::string_view(raw_).substr(used_);
  switch (framing_) {
    case Framing::UntilClose:
      used_ = raw_.size();
      return appendBody(rest);
    case Framing::Length: {
      // Takes no more than the body still lacks: with a length of 10, 7 bytes stored and 5
      // received, 3 are taken and the other 2 stay unread.
      std::string_view take = rest.substr(0, length_ - body_.size());
      used_ += take.size();
      if (appendBody(take) == State::Failed) return State::Failed;
      return body_.size() == length_ ? State::Complete : State::NeedMore;
    }
    case Framing::Chunked:
      return decodeChunks();
  }
  return State::NeedMore;
}

// Waits for the complete header block before looking at any of it, so a block split over several
// receives is parsed just once. Each turn of the loop handles one block, and interim answers lead
// to another turn.
HttpResponseReader::State HttpResponseReader::parseHead() {
  for (;;) {
    std::size_t end = raw_.find("\r\n\r\n", used_);
    if (end == std::string::npos) {
      if (raw_.size() - used_ > kMaxHeadBytes) return fail("the answer's headers are too long");
      return State::NeedMore;
    }
    std::string_view head = std::string_view(raw_).substr(used_, end - used_);
    // Moved past the block at once, so that after an interim answer the next search starts at the
    // following status line.
    used_ = end + 4;

    std::size_t lineEnd = head.find("\r\n");
    std::string_view statusLine = head.substr(0, lineEnd);
    // The shortest line accepted is 12 characters, such as "HTTP/1.1 200", which keeps the fixed
    // positions below in range. The minor version is not checked.
    if (statusLine.size() < 12 || statusLine.substr(0, 7) != "HTTP/1." || statusLine[8] != ' ') {
      return fail("the answer is not HTTP/1.x");
    }
    // Three digits: from_chars alone would also take a minus sign ("-04").
    int status = 0;
    auto parsed = std::from_chars(statusLine.data() + 9, statusLine.data() + 12, status);
    if (statusLine[9] < '0' || statusLine[9] > '9' || parsed.ec != std::errc() ||
        parsed.ptr != statusLine.data() + 12) {
      return fail("the answer's status is malformed");
    }
    status_ = status;
    if (status_ >= 100 && status_ < 200) continue;  // an interim answer; the real one follows

    bool chunked = false;
    std::optional<std::size_t> contentLength;
    std::string_view headers = lineEnd == std::string_view::npos ? "" : head.substr(lineEnd + 2);
    while (!headers.empty()) {
      std::size_t next = headers.find("\r\n");
      std::string_view line = headers.substr(0, next);
      headers = next == std::string_view::npos ? std::string_view{} : headers.substr(next + 2);
      std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      std::string_view name = line.substr(0, colon);
      std::string_view value = trim(line.substr(colon + 1));
      if (equalsNoCase(name, "Transfer-Encoding")) {
        // Only the last coding frames the body: "gzip, chunked" counts as chunked.
        std::size_t comma = value.rfind(',');
        std::string_view last =
            trim(comma == std::string_view::npos ? value : value.substr(comma + 1));
        chunked = equalsNoCase(last, "chunked");
      } else if (equalsNoCase(name, "Content-Length")) {
        std::size_t length = 0;
        auto result = std::from_chars(value.data(), value.data() + value.size(), length);
        // The whole value must be a number, so "12a" fails. A repeated header is accepted only
        // with the same length, as otherwise the end of the body would be ambiguous.
        if (value.empty() || result.ec != std::errc() ||
            result.ptr != value.data() + value.size() ||
            (contentLength && *contentLength != length)) {
          return fail("the answer's Content-Length is malformed");
        }
        contentLength = length;
      }
    }
    headDone_ = true;
    // A transfer encoding wins over a length (RFC 9112 section 6.3).
    if (chunked) {
      framing_ = Framing::Chunked;
    } else if (contentLength) {
      if (*contentLength > maxBody_) return fail("the page is larger than expected");
      framing_ = Framing::Length;
      length_ = *contentLength;
      // No body byte will follow to trigger another step, so completion must be reported now.
      if (length_ == 0) return State::Complete;
    } else {
      framing_ = Framing::UntilClose;
    }
    return State::NeedMore;
  }
}

// Cycles through size line, data and closing line break until input runs out or a zero size ends
// the body. chunk_ and length_ keep the position, so a chunk may be split anywhere between two
// receives.
HttpResponseReader::State HttpResponseReader::decodeChunks() {
  for (;;) {
    std::string_view rest = std::string_view(raw_).substr(used_);
    switch (chunk_) {
      case Chunk::Size: {
        std::size_t end = rest.find("\r\n");
        if (end == std::string_view::npos) {
          if (rest.size() > kMaxChunkLine) return fail("a chunk size line is too long");
          return State::NeedMore;
        }
        // Cuts off a chunk extension: "1a;x=1" leaves "1a", read as hexadecimal 26. A ';' beyond
        // the line end belongs to later data, hence the minimum.
        std::string_view line = trim(rest.substr(0, std::min(end, rest.find(';'))));
        std::size_t size = 0;
        auto result = std::from_chars(line.data(), line.data() + line.size(), size, 16);
        if (line.empty() || result.ec != std::errc() || result.ptr != line.data() + line.size()) {
          return fail("a chunk size is malformed");
        }
        used_ += end + 2;
        // The last chunk; trailers, if any, are not needed.
        if (size == 0) return State::Complete;
        // Compared by subtraction because adding a huge announced size to the body's length could
        // overflow.
        if (size > maxBody_ - body_.size()) return fail("the page is larger than expected");
        length_ = size;
        chunk_ = Chunk::Data;
        break;
      }
      case Chunk::Data: {
        if (rest.empty()) return State::NeedMore;
        std::string_view take = rest.substr(0, length_);
        used_ += take.size();
        length_ -= take.size();
        if (appendBody(take) == State::Failed) return State::Failed;
        if (length_ == 0) chunk_ = Chunk::DataEnd;
        break;
      }
      case Chunk::DataEnd:
        // The line break may itself arrive in two pieces, so a lone '\r' waits for more.
        if (rest.size() < 2) return State::NeedMore;
        if (rest.substr(0, 2) != "\r\n") return fail("a chunk does not end where its size says");
        used_ += 2;
        chunk_ = Chunk::Size;
        break;
    }
  }
}

}  // namespace profiler
