/*
 * Presses the Create button of a window held in memory, on a fake platform, and reads back what
 * the run left: the report's bytes, captions, message boxes and calls to the viewer. Plain cases
 * share one fixture. Cases about timing wrap a fake service so that it holds its answer until
 * another part of the run has got far enough, which shows that the two overlap. Those waits are
 * bounded, so a wrong order ends in a failed check and not in a hang, and atomics carry the
 * signals between threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/control_names.h"
#include "app/form_layout.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "sysinfo/network_addresses.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

// Where the report goes for the typed name Jane Q Doe, with an underscore for each blank. A test
// that types another name gets another path.
constexpr const char* kReportPath = "C:\\Program Files\\Profiler\\090305_Jane_Q_Doe_Trouble.txt";

// The form is declared last and so destroyed first, while the toolkit and the platform it was made
// with still exist. The window has to be built before the form is made on it.
struct FormFixture {
  FormFixture() {
    toolkit.build(form1Layout());
    form = std::make_unique<Form1>(toolkit, fake.services(), Settings{});
    form->Load();
  }
  void type(const std::string& name, const std::string& problem, const std::string& triggers) {
    toolkit.textBox("txtName").setText(name);
    toolkit.textBox("txtProblem").setText(problem);
    toolkit.textBox("txtTriggers").setText(triggers);
  }
  // Gives the texts in the order shown, so that comparing the whole list also catches a box too
  // many.
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : toolkit.messages()) texts.push_back(m.text);
    return texts;
  }
  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
  std::unique_ptr<Form1> form;
};

TEST(CreateProblemFile, WritesTheWorkedBeginningByteForByte) {
  FormFixture f;
  f.type("Jane Q Doe", "Crashes", "Start");
  f.toolkit.button("cmdCreate").click();
  // Has to hold before the lookup below, since operator[] would quietly add an empty report for a
  // missing path.
  ASSERT_EQ(f.fake.files.written.count(kReportPath), 1u);
  const std::string& report = f.fake.files.written[kReportPath];
  const std::string expected =
      "***** Veldmark Problem Report ******\r\n"
      "\r\n"
      "\r\n"
      "Name:\tJane Q Doe\r\n"
      "Description:\tCrashes\r\n"
      "Triggers:\tStart\r\n"
      "\r\n"
      "\r\n"
      "***** Quellar II Settings ******\r\n"
      "\r\n"
      "\r\n";
  // Compares just the beginning; what follows depends on the values gathered from the platform.
  EXPECT_EQ(report.substr(0, expected.size()), expected);
}

TEST(CreateProblemFile, FramesTheComputerProfileAndSystemInfoBanners) {
  FormFixture f;
  f.toolkit.listBox("List1").addItem("line one");
  f.type("Jane Q Doe", "Crashes", "Start");
  f.toolkit.button("cmdCreate").click();
  const std::string& report = f.fake.files.written[kReportPath];
  // Section 6 has two empty lines on each side; section 7 follows its last line directly.
  EXPECT_NE(report.find("\r\n\r\n\r\n***** Computer Profile ******\r\n\r\n\r\n"),
            std::string::npos);
  size_t systemInfo = report.find("***** System Info ******\r\n\r\n\r\n");
  ASSERT_NE(systemInfo, std::string::npos);
  size_t processes = report.find("\r\n\r\n\r\n***** Running Processes ******\r\n\r\n\r\n");
  size_t bios = report.find("\r\n\r\n\r\n***** BIOS ******\r\n\r\n\r\n");
  EXPECT_LT(systemInfo, processes);
  EXPECT_LT(processes, bios);
  EXPECT_EQ(report.find("***** Sound Card Mixer Settings ******"), std::string::npos);
}

TEST(CreateProblemFile, CopiesMultiLineTextsUnchanged) {
  FormFixture f;
  f.type("Jane", "first line\r\nsecond line", "");
  f.toolkit.button("cmdCreate").click();
  // The typed name differs from the one in kReportPath, so the report is taken as the first file
  // written.
  const std::string& report = f.fake.files.written.begin()->second;
  // The line break inside the description goes through as typed, and empty triggers still get
  // their label and tab.
  EXPECT_NE(report.find("Description:\tfirst line\r\nsecond line\r\nTriggers:\t\r\n"),
            std::string::npos);
}

// The input is checked step by step and the first failure ends the run: with name and problem both
// empty, just the name is asked for. Three blanks pass the test for an empty name and are caught
// by a separate one with its own wording.
TEST(CreateButton, ChecksTheInputInOrder) {
  struct Case {
    const char* name;
    std::string typedName;
    std::string problem;
    std::vector<std::string> messages;
    bool written;
  };
  const Case cases[] = {
      {"empty name", "", "Crashes", {"Please enter a name."}, false},
      {"empty name and problem", "", "", {"Please enter a name."}, false},
      {"no problem", "Jane", "", {"Please enter a problem description."}, false},
      {"blanks only", "   ", "Crashes", {"You must Enter a name."}, false},
      {"triggers not needed", "Jane", "Crashes", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormFixture f;
    f.type(c.typedName, c.problem, "");
    f.toolkit.button("cmdCreate").click();
    EXPECT_EQ(f.messageTexts(), c.messages);
    EXPECT_EQ(f.fake.files.written.size(), c.written ? 1u : 0u);
    // After a refusal the button stays usable, so that the input can be corrected and sent again;
    // a written report disables it.
    EXPECT_EQ(f.toolkit.button("cmdCreate").enabled(), !c.written);
    // A refused input must not reach the network: the fetch starts after the checks have passed.
    EXPECT_EQ(f.fake.download.requested.size(), c.written ? 1u : 0u) << "fetches of the page";
    for (const auto& m : f.toolkit.messages()) {
      EXPECT_EQ(m.title, Settings{}.applicationTitle);
      EXPECT_EQ(m.icon, MessageIcon::None);
    }
  }
}

/// The program folder is asked for only once the page's fetch has begun, or after a bound: the
/// fetch has to be under way while the report's first steps run.
class RuntimeAfterTheFetch final : public AppRuntime {
 public:
  RuntimeAfterTheFetch(AppRuntime& inner, const std::atomic<bool>& fetchStarted)
      : inner_(inner), fetchStarted_(fetchStarted) {}
  Expected<std::string> executableFolder() override {
    // At most 1000 * 5 ms, about 5 seconds. After that the folder is given all the same, and the
    // flag below tells the test that the fetch had not begun.
    for (int i = 0; i < 1000 && !fetchStarted_; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The download's flag is not reset once set, so a further call cannot turn a true result back
    // to false.
    fetchWasUnderWay = fetchStarted_.load();
    return inner_.executableFolder();
  }
  LocalDate localDate() override { return inner_.localDate(); }
  LocalTime localTime() override { return inner_.localTime(); }
  Expected<std::string> documentsFolder() override { return inner_.documentsFolder(); }
  std::optional<std::string> realPath(const std::string& folder) override {
    return inner_.realPath(folder);
  }
  bool isWritableFolder(const std::string& folder) override {
    return inner_.isWritableFolder(folder);
  }
  char pathSeparator() const override { return inner_.pathSeparator(); }
  bool fetchWasUnderWay = false;

 private:
  AppRuntime& inner_;
  const std::atomic<bool>& fetchStarted_;
};

// Passes everything on to the fake and signals the moment the fetch begins.
class StartedDownload final : public Download {
 public:
  explicit StartedDownload(fakes::FakeDownload& inner) : inner_(inner) {}
  void deleteUrlCacheEntry(const std::string& url) override { inner_.deleteUrlCacheEntry(url); }
  Expected<std::string> downloadToTempFile(const std::string& url) override {
    // Set before the fetch is passed on, so that the waiting runtime is let go even when the fetch
    // then fails.
    started = true;
    return inner_.downloadToTempFile(url);
  }
  Expected<std::string> readWholeFile(const std::string& path) override {
    return inner_.readWholeFile(path);
  }
  Status removeFile(const std::string& path) override { return inner_.removeFile(path); }
  // Atomic because the fetch may set it on one thread while executableFolder() polls it on
  // another.
  std::atomic<bool> started{false};

 private:
  fakes::FakeDownload& inner_;
};

TEST(CreateProblemFile, FetchesThePageWhileTheRestIsGatheredAndWritesItInItsPlace) {
  struct Case {
    const char* name;
    std::optional<std::string> page;  ///< nothing: the fetch fails
    std::string expectedLine;
    std::vector<std::string> expectedLog;
  };
  const Case cases[] = {
      {"page", std::string("var ip = '203.0.113.9';"), "WAN IP Address:\t203.0.113.9\r\n", {}},
      {"no page",
       std::nullopt,
       "WAN IP Address:\t" + std::string(kWanFailureText) + "\r\n",
       {"WAN address: the page was not fetched: connect: no such page"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakePlatform fake;
    // Without an entry for this address the fake's fetch fails, which is what the second case
    // needs.
    if (c.page) fake.download.pages[publicIpPageUrl(Settings{}.publicIpHost)] = *c.page;
    StartedDownload download(fake.download);
    // Holds a reference to the download's flag, so the download is declared first and outlives it.
    RuntimeAfterTheFetch runtime(fake.runtime, download.started);
    // The fake's services, with the download and the clock that watch each other.
    Platform services = fakes::servicesWith(fake, {.runtime = &runtime, .download = &download});
    std::vector<std::string> log;
    Form1Options options;
    options.log = [&](std::string_view line) {
      // A search for the prefix at position 0 only: lines that do not start with WAN are left out
      // of the comparison.
      if (line.rfind("WAN", 0) == 0) log.emplace_back(line);
    };
    MemoryToolkit toolkit;
    toolkit.build(form1Layout());
    Form1 form(toolkit, services, Settings{}, options);
    toolkit.textBox("txtName").setText("Jane");
    toolkit.textBox("txtProblem").setText("Crashes");
    toolkit.button("cmdCreate").click();
    EXPECT_TRUE(runtime.fetchWasUnderWay) << "the page was not asked for when the run began";
    const std::string& report = fake.files.written.begin()->second;
    size_t drive = report.find("System Drive:\t");
    size_t wan = report.find(c.expectedLine);
    size_t lan = report.find("LAN IP Address:\t");
    ASSERT_NE(wan, std::string::npos);
    // Although the page is fetched alongside the other work, its line keeps its fixed place
    // between the system drive and the LAN address.
    EXPECT_LT(drive, wan);
    EXPECT_LT(wan, lan);
    EXPECT_EQ(log, c.expectedLog);
    EXPECT_EQ(fake.download.requested.size(), 1u);
    // Nothing the fetch stored may be left behind, whether it succeeded or failed.
    EXPECT_TRUE(fake.download.files.empty());
  }
}

/// Builds the window on `toolkit` and runs one report for Jane on `services`.
ReportOutcome runReportForJane(MemoryToolkit& toolkit, Platform& services) {
  // The form lives only as long as this call, but the toolkit is the caller's, so captions, lists
  // and messages can still be checked afterwards.
  toolkit.build(form1Layout());
  Form1 form(toolkit, services, Settings{}, Form1Options{});
  toolkit.textBox("txtName").setText("Jane");
  toolkit.textBox("txtProblem").setText("Crashes");
  toolkit.button("cmdCreate").click();
  return form.outcome();
}

/// The services the values after the public address ask, each counted as it is asked.
class CountedTail final : public Sockets,
                          public Display,
                          public MemoryAndOsVersion,
                          public Taskbar,
                          public DefaultPrinter,
                          public DriveInfo,
                          public ProcessSnapshot,
                          public Firmware {
 public:
  // One object stands in for eight services and forwards each question to the fake. A counter goes
  // up before the call is passed on, so a question counts as asked even when its answer is a
  // failure.
  explicit CountedTail(fakes::FakePlatform& fake) : fake_(fake) {}
  Expected<SocketsGrant> startup(std::uint16_t version) override {
    // Opening and closing the sockets and asking for the host name are passed on uncounted; the
    // address lookup stands for the LAN step.
    return fake_.sockets.startup(version);
  }
  std::optional<std::string> hostName() override { return fake_.sockets.hostName(); }
  int lastError() override { return fake_.sockets.lastError(); }
  std::optional<std::vector<std::uint8_t>> firstAddress(const std::string& name) override {
    ++lanAsked;
    return fake_.sockets.firstAddress(name);
  }
  std::vector<std::string> networkAddresses() override { return fake_.sockets.networkAddresses(); }
  bool cleanup() override { return fake_.sockets.cleanup(); }
  Expected<DisplayMode> currentMode() override {
    ++screenAsked;
    return fake_.display.currentMode();
  }
  Expected<MemoryStatus> memory() override {
    ++memoryAsked;
    return fake_.memoryAndOs.memory();
  }
  Expected<OsVersion> osVersion() override {
    ++osAsked;
    return fake_.memoryAndOs.osVersion();
  }
  Expected<std::uint64_t> runningProgramCount() override {
    ++programsAsked;
    return fake_.taskbar.runningProgramCount();
  }
  Expected<std::string> defaultPrinter() override {
    ++printerAsked;
    return fake_.printer.defaultPrinter();
  }
  Expected<std::vector<FixedDrive>> fixedDrives() override {
    ++drivesAsked;
    return fake_.drives.fixedDrives();
  }
  Expected<FolderSpace> folderSpace(const std::string& folder) override {
    // Not counted: the question for the list of drives stands for this step.
    return fake_.drives.folderSpace(folder);
  }
  Expected<std::vector<ProcessEntry>> take() override {
    ++processesAsked;
    return fake_.processes.take();
  }
  Expected<std::vector<BiosFacts>> bioses() override {
    ++biosAsked;
    return fake_.firmware.bioses();
  }
  // True once each counter has left zero. The page's thread polls this while other threads are
  // still asking.
  bool allAsked() const {
    for (const std::atomic<int>* asked : counts()) {
      if (*asked == 0) return false;
    }
    return true;
  }
  // The one list behind both allAsked() and the check that each question came once: a new counter
  // has to be added here, or neither will notice it. The pointers are good only while this object
  // lives.
  std::vector<const std::atomic<int>*> counts() const {
    return {&lanAsked,      &screenAsked, &memoryAsked,    &osAsked,  &printerAsked,
            &programsAsked, &drivesAsked, &processesAsked, &biosAsked};
  }
  std::atomic<int> lanAsked{0}, screenAsked{0}, memoryAsked{0}, osAsked{0}, printerAsked{0},
      programsAsked{0}, drivesAsked{0}, processesAsked{0}, biosAsked{0};

  // The result points to this object and to the download, so both have to outlive the run that
  // uses it.
  Platform services(Download& download) {
    return fakes::servicesWith(fake_, {.printer = this,
                                       .taskbar = this,
                                       .download = &download,
                                       .sockets = this,
                                       .memoryAndOs = this,
                                       .display = this,
                                       .drives = this,
                                       .processes = this,
                                       .firmware = this});
  }

 private:
  fakes::FakePlatform& fake_;
};

/// A page that comes only once the tail has been asked for (or after 10 s, as a failure); it
/// counts the message boxes shown before it comes.
class PageAfterTheTail final : public Download {
 public:
  // What counts as the tail having been asked is left to the test, since a run without a host name
  // does not reach every question.
  PageAfterTheTail(fakes::FakeDownload& inner, std::function<bool()> tailAsked,
                   const std::atomic<int>& messagesShown)
      : inner_(inner), tailAsked_(std::move(tailAsked)), messagesShown_(messagesShown) {}
  void deleteUrlCacheEntry(const std::string& url) override { inner_.deleteUrlCacheEntry(url); }
  Expected<std::string> downloadToTempFile(const std::string& url) override {
    for (int i = 0; i < 2000 && !tailAsked_(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Taken after the wait and before the page is handed over, so that a box raised while the tail
    // was being gathered shows up in the number.
    messagesBeforePage = messagesShown_.load();
    // The loop ends on either condition, so the question is put once more to tell a time-out from
    // success.
    if (!tailAsked_()) return failure(ErrorKind::Failed, "time-out: the tail was not asked");
    return inner_.downloadToTempFile(url);
  }
  Expected<std::string> readWholeFile(const std::string& path) override {
    return inner_.readWholeFile(path);
  }
  Status removeFile(const std::string& path) override { return inner_.removeFile(path); }
  // Starts at -1 so that a run that never fetched the page cannot pass for one that showed no
  // boxes.
  std::atomic<int> messagesBeforePage{-1};

 private:
  fakes::FakeDownload& inner_;
  std::function<bool()> tailAsked_;
  const std::atomic<int>& messagesShown_;
};

// While the run waits for the page, it has asked for every value the report writes after it:
// the LAN address, the screen, the operating system, the memory, the running programs, the
// printer, the drives, the processes and the BIOS. Each is asked once and still written (or
// shown) in its place, after the page's line.
TEST(CreateProblemFile, GathersTheTailWhileThePageIsAwaited) {
  // The page is held back until all nine questions have been asked. A run that awaited the page
  // first would leave both sides waiting until the time-out turned the page into a failure.
  fakes::FakePlatform fake;
  fake.download.pages[publicIpPageUrl(Settings{}.publicIpHost)] = "var ip = '203.0.113.9';";
  // The values set from here on are easy to recognize, so that each can be searched for in the
  // report and tied to its place.
  fake.processes.processes = {{"init", 1}, {"profiler", 4242}};
  fake.drives.drives = {{"/", "", 1000000, 500000}};
  fake.printer.value = "Tail Printer";
  fake.sockets.address = std::vector<std::uint8_t>{192, 0, 2, 44};
  BiosFacts bios;
  bios.name = "Tail BIOS";
  fake.firmware.listed = {bios};
  CountedTail tail(fake);
  std::atomic<int> messages{0};
  PageAfterTheTail download(
      fake.download, [&tail] { return tail.allAsked(); }, messages);
  Platform services = tail.services(download);
  // The observer runs inside messageBox(), so the count is up to date as soon as a box is raised.
  MemoryToolkit toolkit([&messages](const MessageBoxRequest&) { ++messages; });
  runReportForJane(toolkit, services);

  const std::string& report = fake.files.written.begin()->second;
  size_t wan = report.find("WAN IP Address:\t203.0.113.9\r\n");
  // After a time-out the line holds the failure text instead of the address, so the search finds
  // nothing.
  ASSERT_NE(wan, std::string::npos) << "the page waited in vain for the tail";
  // Each search gives the first occurrence, so a text must not turn up earlier in the report. The
  // lower-case profiler is the process listed above.
  std::vector<size_t> order = {wan,
                               report.find("LAN IP Address:\t192.0.2.44\r\n"),
                               report.find("Screen Resolution:\t"),
                               report.find("Total RAM:\t"),
                               report.find("Printer:\tTail Printer\r\n"),
                               report.find("***** Running Processes ******"),
                               report.find("profiler"),
                               report.find("***** BIOS ******"),
                               report.find("Tail BIOS")};
  for (size_t i = 1; i < order.size(); ++i) {
    SCOPED_TRACE(i);
    // npos is the largest size_t and would pass as coming after anything, so a missing text has to
    // be ruled out before positions are compared.
    ASSERT_NE(order[i], std::string::npos);
    EXPECT_LT(order[i - 1], order[i]);
  }
  // Exactly one each: the answers gathered ahead are used when the report reaches their step, and
  // are not asked for again.
  for (const std::atomic<int>* asked : tail.counts()) EXPECT_EQ(*asked, 1);
  EXPECT_EQ(toolkit.label("networkipaddresslBl").caption(), "192.0.2.44");
  EXPECT_EQ(toolkit.label("printerlbl").caption(), "Tail Printer");
  // One row for each of the two processes set up above.
  EXPECT_EQ(toolkit.listView("LvW").rowCount(), 2);
  EXPECT_GE(toolkit.listView("lvwHD").rowCount(), 1);
  EXPECT_GE(toolkit.listView("ListView1").rowCount(), 1);
  EXPECT_EQ(download.messagesBeforePage, 0);
}

// The LAN lookup is made ahead, but what it has to say is said at its step, in its order: after
// the page has come, never from the gathering thread.
TEST(CreateProblemFile, ALanLookupAheadSaysItsMessagesAtItsStep) {
  fakes::FakePlatform fake;
  fake.download.pages[publicIpPageUrl(Settings{}.publicIpHost)] = "var ip = '203.0.113.9';";
  // Makes the host name unavailable; the error set next is the number expected in the message.
  fake.sockets.host.reset();
  fake.sockets.error = 10093;
  CountedTail tail(fake);
  std::atomic<int> messages{0};
  // The host name is not to be had, so no address is looked up: the page waits for the BIOS,
  // the tail's last question.
  PageAfterTheTail download(
      fake.download, [&tail] { return tail.biosAsked > 0; }, messages);
  Platform services = tail.services(download);
  MemoryToolkit toolkit([&messages](const MessageBoxRequest&) { ++messages; });
  runReportForJane(toolkit, services);

  // By the time the page comes the lookup has already failed, yet no box may have been shown for
  // it.
  EXPECT_EQ(download.messagesBeforePage, 0);
  std::vector<std::string> texts;
  for (const auto& m : toolkit.messages()) texts.push_back(m.text);
  // Comparing the whole list shows that the failure is said once, not once when gathered and again
  // when written.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Windows Sockets error  10093 has occurred. Unable to successfully get "
                       "Host Name."}));
  // The sockets are started and released once each, even though the lookup failed in between.
  EXPECT_EQ(fake.sockets.starts, 1);
  EXPECT_EQ(fake.sockets.cleanups, 1);
  const std::string& report = fake.files.written.begin()->second;
  // A missing address still leaves its labelled line in the report, with nothing after the tab.
  EXPECT_NE(report.find("LAN IP Address:\t\r\n"), std::string::npos);
}

/// The BIOS facts come only once the window says that it waits for them (or after 10 s, as a
/// failure).
class FirmwareAfterTheStatus final : public Firmware {
 public:
  explicit FirmwareAfterTheStatus(Firmware& inner) : inner_(inner) {}
  Expected<std::vector<BiosFacts>> bioses() override {
    // Up to 2000 * 5 ms. LastingWaits::await() ends the wait early by setting the flag from the
    // window's side.
    for (int i = 0; i < 2000 && !statusShown; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The failure leaves the BIOS name out of the report, so the test notices that the status did
    // not come.
    if (!statusShown) return failure(ErrorKind::Failed, "time-out: no status was shown");
    return inner_.bioses();
  }
  // Set on the thread that waits for the run and polled on the one that gathers, hence atomic.
  std::atomic<bool> statusShown{false};

 private:
  Firmware& inner_;
};

/// A window whose every wait lasts: it says what it waits for, and the status is recorded.
class LastingWaits final : public MemoryToolkit {
 public:
  // Keeps a reference to the firmware, which therefore has to be declared before the window.
  explicit LastingWaits(FirmwareAfterTheStatus& firmware) : firmware_(firmware) {}
  bool await(Completion& done, std::chrono::milliseconds patience,
             const Handler& onLongWait) override {
    // A wait that is already over says nothing. Otherwise the long-wait handler runs at once,
    // without letting the patience pass, which keeps the test quick.
    if (!done.finished() && onLongWait) {
      onLongWait();
      statuses.push_back(label(control::kRunStatus).caption());
      // Only the status for the computer's answers frees the firmware; the text shown while
      // waiting for something else must not.
      if (statuses.back() == kWaitingForSystem) firmware_.statusShown = true;
    }
    // The blocking wait comes last: begun earlier, it would hold up the very status that the
    // firmware is waiting for. The base class does not run the handler, so it runs at most once
    // per wait.
    return MemoryToolkit::await(done, patience, onLongWait);
  }
  std::vector<std::string> statuses;

 private:
  FirmwareAfterTheStatus& firmware_;
};

// When the page has come and the values after it are still being asked for, the window says so,
// and the report is whole once they come.
TEST(CreateProblemFile, SaysWhenItStillWaitsForTheComputersAnswers) {
  fakes::FakePlatform fake;
  fake.download.pages[publicIpPageUrl(Settings{}.publicIpHost)] = "var ip = '203.0.113.9';";
  BiosFacts bios;
  bios.name = "Late BIOS";
  fake.firmware.listed = {bios};
  FirmwareAfterTheStatus firmware(fake.firmware);
  Platform services = fakes::servicesWith(fake, {.firmware = &firmware});
  LastingWaits toolkit(firmware);
  EXPECT_EQ(runReportForJane(toolkit, services), ReportOutcome::Written);

  // Guards the call to back() below, which is undefined on an empty vector.
  ASSERT_FALSE(toolkit.statuses.empty());
  // Whether an earlier wait is recorded too depends on timing, so only the last status is fixed.
  EXPECT_EQ(toolkit.statuses.back(), kWaitingForSystem);
  // The status is cleared again once the run is over.
  EXPECT_EQ(toolkit.label(control::kRunStatus).caption(), "");
  const std::string& report = fake.files.written.begin()->second;
  // Shows that the real answer arrived and not the time-out failure.
  EXPECT_NE(report.find("Late BIOS"), std::string::npos);
  EXPECT_NE(report.find("WAN IP Address:\t203.0.113.9\r\n"), std::string::npos);
}

TEST(CreateProblemFile, AnnouncesTheReportOpensItAndDisablesTheButton) {
  FormFixture f;
  // Outer blanks are dropped from the file name and each inner one becomes an underscore, so the
  // two blanks before Doe give two. The report itself keeps the name exactly as typed.
  f.type("  Jane Q  Doe ", "Crashes", "");
  f.toolkit.button("cmdCreate").click();
  const std::string path = "C:\\Program Files\\Profiler\\090305_Jane_Q__Doe_Trouble.txt";
  ASSERT_EQ(f.fake.files.written.count(path), 1u);
  EXPECT_NE(f.fake.files.written[path].find("Name:\t  Jane Q  Doe \r\n"), std::string::npos);
  EXPECT_EQ(f.toolkit.label("LBLProblemFile").caption(),
            path + " has been created.\r\n\r\nEmail this file to support@veldmark.example." +
                "\r\nYou can view the contents in notepad.exe or on these panels.");
  // Comparing the whole list shows that the viewer was opened once, on the path announced.
  EXPECT_EQ(f.fake.viewer.opened, std::vector<std::string>{path});
  EXPECT_FALSE(f.toolkit.button("cmdCreate").enabled());
  EXPECT_EQ(f.form->outcome(), ReportOutcome::Written);
}

TEST(CreateProblemFile, UsesTheDocumentsFolderWhenTheProgramFolderIsNotWritable) {
  FormFixture f;
  // Makes the check for a writable folder fail for the program folder, so that the run has to fall
  // back.
  f.fake.runtime.unwritableFolder = f.fake.runtime.programFolder;
  f.type("Jane", "Crashes", "");
  f.toolkit.button("cmdCreate").click();
  const std::string path = "C:\\Users\\jane\\Documents\\090305_Jane_Trouble.txt";
  EXPECT_EQ(f.fake.files.written.count(path), 1u);
  // Finding the text at position 0 means that the caption starts with the path actually used.
  EXPECT_EQ(f.toolkit.label("LBLProblemFile").caption().rfind(path + " has been created.", 0), 0u);
}

TEST(CreateProblemFile, NeverAnnouncesAReportThatIsNotOnDisk) {
  struct Case {
    const char* name;
    bool refuseCreate;
    bool failClose;
  };
  // The two cases fail at different moments: one when the file is to be created, the other when it
  // is closed, after its contents were produced. Both must look the same to the user.
  for (const Case& c : {Case{"cannot create", true, false}, Case{"cannot write", false, true}}) {
    SCOPED_TRACE(c.name);
    FormFixture f;
    // The refusal is filed under the full path, so the name typed below has to be the one that
    // leads to kReportPath.
    if (c.refuseCreate) f.fake.files.refused[kReportPath] = "Access is denied.";
    if (c.failClose) f.fake.files.closeFailure = "Access is denied.";
    // Put in before the run, to show that a failed report does not empty the list.
    f.toolkit.listBox("List1").addItem("kept");
    f.type("Jane Q Doe", "Crashes", "");
    f.toolkit.button("cmdCreate").click();

    EXPECT_TRUE(f.fake.files.written.empty());
    EXPECT_TRUE(f.fake.viewer.opened.empty());
    EXPECT_EQ(f.form->outcome(), ReportOutcome::Failed);
    const std::string closing = f.toolkit.label("LBLProblemFile").caption();
    EXPECT_EQ(closing.find("has been created"), std::string::npos);
    // The reason given by the file system is repeated in the closing text and, below, in the
    // message box.
    EXPECT_NE(closing.find("could not be created (Access is denied.)"), std::string::npos);
    ASSERT_EQ(f.toolkit.messages().size(), 1u);
    EXPECT_NE(f.toolkit.messages()[0].text.find("Access is denied."), std::string::npos);
    EXPECT_EQ(f.toolkit.messages()[0].icon, MessageIcon::Critical);
    // The panels still fill: what was in List1 stays, the Computer Profile follows it.
    EXPECT_EQ(f.toolkit.listBox("List1").count(), 1 + 63);
    EXPECT_EQ(f.toolkit.listBox("List1").item(0), "kept");
    // Unlike a refused input, a failed write leaves the button disabled.
    EXPECT_FALSE(f.toolkit.button("cmdCreate").enabled());
  }
}

TEST(CreateProblemFile, AProgramFolderAtARootKeepsBothSeparators) {
  FormFixture f;
  // This folder already ends in a separator and the run adds its own, so the expected path has two
  // backslashes in a row, written as four in the literal.
  f.fake.runtime.programFolder = "C:\\";
  f.type("Jane", "Crashes", "");
  f.toolkit.button("cmdCreate").click();
  EXPECT_EQ(f.fake.files.written.count("C:\\\\090305_Jane_Trouble.txt"), 1u);
}

TEST(Form1Load, SetsTheCaptionAndLeavesEveryPanelEmpty) {
  FormFixture f;
  EXPECT_EQ(f.toolkit.windowCaption(),
            "Veldmark Dedovidazu Computer Profiler for Troubleshooting  1.0.2");
  EXPECT_EQ(f.toolkit.tabs().selectedTab(), kTabReportTrouble);
  // The label holds this text from the start, before a run has looked for the address.
  EXPECT_EQ(f.toolkit.label("wanIPADDRESSlbl").caption(), "Info can't get your Wan Ip Address.");
  EXPECT_EQ(f.toolkit.label("processorlbl").caption(), "");
  EXPECT_EQ(f.toolkit.listBox("List1").count(), 0);
  EXPECT_EQ(f.toolkit.listView("LvW").rowCount(), 0);
  // Turning to the profile's tab must not fill its list; that is left to the run.
  f.toolkit.tabs().selectTab(kTabComputerProfile);
  EXPECT_EQ(f.toolkit.listBox("List1").count(), 0);
}

TEST(CaptionWithVersion, FormatsMajorAsHashHashAndTheRestAsHashZero) {
  struct Case {
    int major, minor, revision;
    const char* ending;
  };
  // A major number of 0 is written as nothing, giving .3.7 for 0, 3, 7, while minor and revision
  // show their zeros, as in 10.0.0. Numbers of two digits are written in full.
  const Case cases[] = {
      {1, 0, 2, "  1.0.2"}, {1, 0, 12, "  1.0.12"}, {0, 3, 7, "  .3.7"}, {10, 0, 0, "  10.0.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    EXPECT_EQ(captionWithVersion(c.major, c.minor, c.revision),
              std::string(kBaseCaption) + c.ending);
  }
}

}  // namespace
}  // namespace profiler
