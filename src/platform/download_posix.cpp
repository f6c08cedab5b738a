/*
 * Fetches a page over HTTP into a private temporary file on Linux, with libcurl opened at run time
 * instead of linked. The caller creates the empty file first and passes its path to the download,
 * which gathers the whole body in memory and writes it out after the size, transfer and status
 * checks have passed. Reading the copy back and removing it are separate calls, so the file stays
 * after a failed download until the caller removes it. The table of libcurl functions is shared by
 * the whole process; limits and folder belong to each object.
 */
#include "platform/download_posix.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "platform/read_file_posix.h"

namespace profiler {
namespace {

/// The few libcurl functions used, looked up once: linking libcurl would cost every start of
/// the program its load time, while only the report run fetches a page.
struct Curl {
  CURL* (*easyInit)();
  CURLcode (*easySetopt)(CURL*, CURLoption, ...);
  CURLcode (*easyPerform)(CURL*);
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
  void (*easyCleanup)(CURL*);
  const char* (*easyStrerror)(CURLcode);
  curl_slist* (*slistAppend)(curl_slist*, const char*);
  void (*slistFreeAll)(curl_slist*);
};

// F is deduced from the table's member, so the cast from dlsym's untyped pointer takes exactly the
// type declared there.
template <class F>
bool lookUp(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(::dlsym(library, name));
  return function != nullptr;
}

const Curl* loadCurl() {
  // The static is initialized once, even when several threads arrive together. A failure is kept
  // too: after a null result, later calls return null without trying dlopen again. The library is
  // not closed, so the pointers stay valid.
  static const Curl* loaded = []() -> const Curl* {
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static Curl curl{};
    // The chain stops at the first missing symbol, and the table is handed out only when complete,
    // so callers test one pointer and not eight.
    bool all = lookUp(library, "curl_easy_init", curl.easyInit) &&
               lookUp(library, "curl_easy_setopt", curl.easySetopt) &&
               lookUp(library, "curl_easy_perform", curl.easyPerform) &&
               lookUp(library, "curl_easy_getinfo", curl.easyGetinfo) &&
               lookUp(library, "curl_easy_cleanup", curl.easyCleanup) &&
               lookUp(library, "curl_easy_strerror", curl.easyStrerror) &&
               lookUp(library, "curl_slist_append", curl.slistAppend) &&
               lookUp(library, "curl_slist_free_all", curl.slistFreeAll);
    return all ? &curl : nullptr;
  }();
  return loaded;
}

// Carries the state of one transfer between downloadToFile and collect. The limit must be set
// before the transfer starts, since its default of 0 refuses any piece that is not empty.
struct Body {
  std::string bytes;
  std::size_t limit = 0;
  bool tooLarge = false;
};

// libcurl may call this many times for one page. With a limit of 1048576 and 1040000 bytes held, a
// piece of 8576 bytes still fits, while one of 8577 sets tooLarge and is not stored.
size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  size_t n = size * count;
  if (body->bytes.size() + n > body->limit) {
    body->tooLarge = true;
    return 0;  // makes libcurl stop with a write error
  }
  body->bytes.append(data, n);
  return n;
}

std::string statusText(long status) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, status);
  return std::string(buffer, result.ptr);
}

// Without O_CREAT the file must already exist; a missing one is an error and is not created anew.
Status writeAll(const std::string& path, const std::string& bytes) {
  // The file was created privately beforehand; never follow a link someone put in its place.
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errnoError(errno);
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first because close may change errno.
      int error = errno;
      ::close(fd);
      return errnoError(error);
    }
    // write may take fewer bytes than offered: with 10000 left and 4096 taken, the next round
    // offers the remaining 5904.
    data += n;
    left -= static_cast<size_t>(n);
  }
  // close can report a write error that came late, so its result counts too.
  if (::close(fd) != 0) return errnoError(errno);
  return Done{};
}

}  // namespace

void PosixDownload::deleteUrlCacheEntry(const std::string&) {
  // No URL cache on Linux; the request itself asks proxies for a fresh page.
}

Expected<std::string> PosixDownload::createPrivateTempFile() {
  std::string folder = tempFolder_;
  if (folder.empty()) {
    const char* tmpdir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which also keeps the folder non-empty for the back() call
    // below.
    folder = (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "/tmp";
  }
  if (folder.back() != '/') folder.push_back('/');
  std::string pattern = folder + "profiler-ip-XXXXXX";
  // mkostemp replaces the six X characters in place, so it needs a writable buffer that ends in a
  // null character.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp creates the file exclusively with mode 0600.
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errnoError(errno);
  ::close(fd);
  return std::string(name.data());
}

Status PosixDownload::downloadToFile(const std::string& url, const std::string& path) {
  const Curl* curl = loadCurl();
  if (curl == nullptr) return failure(ErrorKind::NotSupported, "libcurl.so.4 is not available");
  CURL* handle = curl->easyInit();
  if (handle == nullptr) return failure(ErrorKind::Failed, "libcurl could not start");

  Body body;
  body.limit = limits_.maxBodyBytes;
  curl_slist* headers = curl->slistAppend(nullptr, "Cache-Control: no-cache");
  curl->easySetopt(handle, CURLOPT_URL, url.c_str());
  curl->easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http");
  curl->easySetopt(handle, CURLOPT_HTTPGET, 1L);
  curl->easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
  // easySetopt is variadic and converts nothing itself; the casts supply the long and curl_off_t
  // that libcurl reads for these options.
  curl->easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(limits_.connectTimeout.count()));
  curl->easySetopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.transferTimeout.count()));
  // Can refuse a page by its announced length before the body arrives; collect applies the same
  // limit to the bytes that really come.
  curl->easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(limits_.maxBodyBytes));
  curl->easySetopt(handle, CURLOPT_HTTPHEADER, headers);
  curl->easySetopt(handle, CURLOPT_WRITEFUNCTION, &collect);
  curl->easySetopt(handle, CURLOPT_WRITEDATA, &body);
  CURLcode code = curl->easyPerform(handle);
  long status = 0;
  curl->easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // The status is read before this call because the handle ends here, and the header list is freed
  // after it because the handle refers to the list until then.
  curl->easyCleanup(handle);
  curl->slistFreeAll(headers);

  // Tested before the result code: collect's refusal reaches libcurl as a plain write error, which
  // would hide the real cause.
  if (body.tooLarge) return failure(ErrorKind::Failed, "the page is larger than expected");
  if (code != CURLE_OK) return failure(ErrorKind::Failed, curl->easyStrerror(code));
  // Redirects are not followed unless libcurl is told to, so an answer such as 301 ends here as a
  // failure.
  if (status < 200 || status > 299) {
    return failure(ErrorKind::Failed, "the server answered with status " + statusText(status));
  }
  return writeAll(path, body.bytes);
}

Expected<std::string> PosixDownload::readWholeFile(const std::string& path) {
  return profiler::readWholeFile(path, limits_.maxBodyBytes);
}

Status PosixDownload::removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return errnoError(errno);
  return Done{};
}

}  // namespace profiler
