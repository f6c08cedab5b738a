#include "app/report_reading.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <ostream>
#include <string_view>
#include <thread>
#include <utility>

#include "app/console_messages.h"
#include "common/ascii_case.h"
#include "platform/app_runtime/app_runtime.h"
#include "platform/text_file/text_file.h"
#include "report/report_json.h"

namespace profiler {
namespace {

// A file name without its folder; on Windows either slash ends a folder.
std::string_view fileNameOf(std::string_view path, char separator) {
  const std::size_t slash =
      separator == '/' ? path.rfind('/') : path.find_last_of(std::string_view("\\/"));
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The reports of a folder as the program names them, compared without regard to ASCII case:
// copies from Windows may come as "..._TROUBLE.TXT".
bool isReportName(std::string_view name) {
  constexpr std::string_view kEnding = "_Trouble.txt";
  return name.size() > kEnding.size() &&
         equalsIgnoringAsciiCase(name.substr(name.size() - kEnding.size()), kEnding);
}

/// One report's line, or why it was left out, as the writer prints them.
struct Converted {
  std::string line;
  std::string errors;  ///< standard error's lines for it
  bool leftOut = false;
};

void leaveOut(Converted& result, const std::string& path, const std::string& why) {
  result.errors += consoleLine("skipped " + path + ": " + why);
  result.leftOut = true;
}

// A report is written only when it was read whole: a row that lacks part of its report would
// mislead a database quietly, so a file with damaged or missing lines is named with its reasons
// instead (--read of it alone shows what could be read).
Converted convert(TextFiles& files, const std::string& path, std::string_view name) {
  Converted result;
  auto content = files.readWhole(path, kLargestReport);
  if (!content) {
    leaveOut(result, path, "cannot read it: " + std::string(readFailure(path, content.error())));
    return result;
  }
  const ReportReading converted =
      writeReportJson(*content, [&result](std::string_view piece) { result.line.append(piece); },
                      {JsonLayout::Compact, name});
  if (!converted.error.empty()) {
    result.line.clear();
    leaveOut(result, path, "is no problem report: " + converted.error);
    return result;
  }
  // A line kept with its bytes that are no UTF-8 shown is read whole; it is named all the same.
  result.errors += notesOf(path, converted);
  if (!converted.skipped.empty()) {
    result.line.clear();
    leaveOut(result, path, "was not read whole");
  }
  return result;
}

/// The path and the name of the i-th report of a run; called from every worker at once.
using JobAt = std::function<std::pair<std::string, std::string_view>(std::size_t)>;

class JsonLinesRun {
 public:
  JsonLinesRun(Platform& platform, ConsoleStreams& console, unsigned threads)
      : platform_(platform), console_(console), threads_(threads) {}

  void read(const std::string& path) {
    if (!platform_.files.isFolder(path)) {
      const std::string_view name = fileNameOf(path, platform_.runtime.pathSeparator());
      inOrder(1, [&](std::size_t) { return std::make_pair(path, name); });
      return;
    }
    // The reports' names packed in one text, each ended by a NUL (no file name holds one): a
    // folder of ten thousand reports takes some 500 KB here, and their order 80 KB more.
    std::string names;
    std::vector<std::size_t> starts;
    const Status listed = platform_.files.forEachFolderEntry(path, [&](std::string_view name) {
      if (!isReportName(name)) return;
      starts.push_back(names.size());
      names.append(name).push_back('\0');
    });
    if (!listed) {
      Converted failed;
      leaveOut(failed, path, "cannot list its reports: " + listed.error().message);
      emit(failed);
      return;
    }
    auto nameAt = [&names](std::size_t start) { return std::string_view(names.data() + start); };
    std::sort(starts.begin(), starts.end(),
              [&](std::size_t a, std::size_t b) { return nameAt(a) < nameAt(b); });
    const char separator = platform_.runtime.pathSeparator();
    std::string folder = path;
    if (folder.empty() || (folder.back() != separator && folder.back() != '/')) {
      folder.push_back(separator);
    }
    inOrder(starts.size(), [&](std::size_t i) {
      const std::string_view name = nameAt(starts[i]);
      return std::make_pair(folder + std::string(name), name);
    });
  }

  int exitCode() {
    if (!outputWritten(console_, "the JSON Lines")) return kExitNotWritten;
    return failed_ ? kExitNotWritten : kExitWritten;
  }

 private:
  // Enough that a long report holds up no worker while the writer waits for it.
  static constexpr std::size_t kReportsAheadPerWorker = 4;

  struct Slot {
    Converted result;
    bool ready = false;
  };

  Converted convertGuarded(std::size_t i, const JobAt& jobAt) {
    const auto [path, name] = jobAt(i);
    try {
      return convert(platform_.files, path, name);
    } catch (const std::exception& e) {  // out of memory for one report: the others go on
      Converted failed;
      leaveOut(failed, path, std::string("cannot convert it: ") + e.what());
      return failed;
    }
  }

  void emit(const Converted& result) {
    console_.err << result.errors;
    if (result.leftOut) {
      failed_ = true;
      return;
    }
    console_.out.write(result.line.data(), static_cast<std::streamsize>(result.line.size()));
  }

  // Converts reports 0..count-1 on the workers, each at most `window` reports ahead of the one
  // being written, and writes them in their order from this thread.
  void inOrder(std::size_t count, const JobAt& jobAt) {
    const unsigned cores =
        threads_ != 0 ? threads_ : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>(cores, count);
    if (workers <= 1) {
      for (std::size_t i = 0; i < count && console_.out; ++i) emit(convertGuarded(i, jobAt));
      return;
    }
    const std::size_t window = kReportsAheadPerWorker * workers;
    std::vector<Slot> slots(window);
    std::mutex mutex;
    // The workers wait for room in the window, the writer for the next report: each is woken
    // only by what it waits for.
    std::condition_variable room, ready;
    std::size_t next = 0, written = 0;
    bool stop = false;
    auto work = [&] {
      for (;;) {
        std::size_t i = 0;
        {
          std::unique_lock lock(mutex);
          room.wait(lock, [&] { return stop || next >= count || next < written + window; });
          if (stop || next >= count) return;
          i = next++;
        }
        Converted result = convertGuarded(i, jobAt);
        bool awaited = false;
        {
          std::lock_guard lock(mutex);
          slots[i % window] = {std::move(result), true};
          awaited = i == written;
        }
        if (awaited) ready.notify_one();
      }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w) threads.emplace_back(work);
    while (written < count) {
      Converted result;
      {
        std::unique_lock lock(mutex);
        Slot& slot = slots[written % window];
        ready.wait(lock, [&] { return slot.ready; });
        result = std::move(slot.result);
        slot = {};
        ++written;
      }
      room.notify_one();
      emit(result);
      if (!console_.out) break;  // nobody reads any more: stop, the status says it
    }
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    room.notify_all();
    for (std::thread& thread : threads) thread.join();
  }

  Platform& platform_;
  ConsoleStreams& console_;
  unsigned threads_;
  bool failed_ = false;
};

}  // namespace

int readReportsAsJsonLines(const std::vector<std::string>& paths, Platform& platform,
                           ConsoleStreams& console, unsigned threads) {
  JsonLinesRun run(platform, console, threads);
  for (const std::string& path : paths) {
    if (!console.out) break;
    run.read(path);
  }
  return run.exitCode();
}

}  // namespace profiler
