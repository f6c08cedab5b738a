// The Linux sound system against real sound servers: a private PulseAudio, and PipeWire with its
// pulse server and wireplumber, each with null sinks "first" and "second" and a null source
// "microphone", started by the shell helpers the program tests use. What the survey says is
// checked against what pactl says, and against the levels the test set. A socket with no server
// behind it, or one that never answers, must be told quickly.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound_system/sound_system_posix.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

// Checks the survey, change and play calls of PosixSoundSystem from the outside: pactl or a
// hand-made socket sets up a state, the code under test acts on it, and the result is compared
// with what pactl reads or what the test arranged. Everything meets in one temporary folder, to
// which the fixtures point this process's environment. That environment is shared by pactl, the
// spawned server and the code under test, so it has to be set before a server is spawned or a
// survey taken. A live server hangs on a shell child, which reports through a file and is
// terminated and awaited at the end.
extern char** environ;

namespace profiler {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The shell's exit status is the answer: `command -v` succeeds only for something it can run. The
// name goes into the command unquoted, so it must be a plain program name.
bool hasProgram(const char* name) {
  std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Failure shows only as missing output: the exit status is dropped, and a pipe that cannot be
// opened gives an empty string. Trailing newlines are kept, so callers compare with "second\n".
// The redirection is added at the end, so in a pipeline it silences the last command alone.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Asks first and looks at the clock afterwards, so the condition is tried at least once. A call to
// `holds` is never interrupted, so a slow one can overrun the bound.
template <class Holds>
bool within(std::chrono::seconds bound, Holds holds) {
  auto deadline = Clock::now() + bound;
  while (!holds()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

/// The environment a client of a private server in `folder` has, as the helpers set it.
class ClientEnvironment {
 public:
  // PULSE_SERVER gets no value because a server named there takes precedence over the socket in
  // the runtime folder, and the tests would then talk to the wrong one.
  explicit ClientEnvironment(const fs::path& folder) {
    set("XDG_RUNTIME_DIR", (folder / "run").string());
    set("XDG_CONFIG_HOME", (folder / "config").string());
    set("PULSE_CLIENTCONFIG", (folder / "client.conf").string());
    set("PULSE_SERVER", std::nullopt);
  }

 private:
  void set(const char* name, std::optional<std::string> value) {
    variables_.push_back(std::make_unique<test::ScopedEnvironmentVariable>(name, std::move(value)));
  }
  // Held through pointers, so that a growing vector moves the pointers and leaves the scoped
  // objects where they are.
  std::vector<std::unique_ptr<test::ScopedEnvironmentVariable>> variables_;
};

struct ServerKind {
  // Also the suffix of the test names, so only letters, digits and underscores will do.
  const char* name;
  const char* helper;  ///< in tests/support
  // A shell command from the helper, called with the folder and the two sink names. The stop
  // command is pasted inside a single-quoted trap, so it must hold no single quote.
  const char* start;
  const char* stop;
  // If one of these is not installed, the tests of this kind are skipped.
  std::vector<const char*> programs;
  // The name the survey must give the server.
  const char* product;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// bytes.
void PrintTo(const ServerKind& kind, std::ostream* out) { *out << kind.name; }

/// A shell that starts the server with the helper, says so with a file, and stops it when
/// terminated; it stays this test's child, so that it is awaited.
class PrivateServer {
 public:
  PrivateServer(const ServerKind& kind, const fs::path& folder) : folder_(folder) {
    // The first trap covers the start, so a shell terminated early still stops what it has begun.
    // Once the ready file is there, the shell sleeps in the background and waits: bash runs a trap
    // at once during `wait`, but would hold it back until a foreground `sleep infinity` ended,
    // which is never. A failed start stops the server and exits with 1, which ready() notices. The
    // folder stands in single quotes, so its path must not contain one.
    std::string script = std::string(". '") + PROFILER_TEST_SUPPORT + "/" + kind.helper + "'\n" +
                         "trap '" + kind.stop + "; exit 1' TERM\n" + kind.start + " '" +
                         folder.string() + "' first second || { " + kind.stop + "; exit 1; }\n" +
                         ": > '" + (folder / "ready").string() + "'\n" +
                         "sleep infinity & waiting=$!\n" + "trap 'kill $waiting; " + kind.stop +
                         "; exit 0' TERM\n" + "wait $waiting\n";
    std::vector<std::string> args = {"bash", "-c", script};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn is
    // done.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = (folder / "helper.log").string();
    // The actions run in the order they are added: output goes to the log first, and errors are
    // then joined to it. The other way round, errors would go to the test's own output. The .log
    // ending lets log() pick the file up.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The child gets a copy of the environment as it is now, so a ClientEnvironment must already
    // exist. The call returns an error number when it fails, and a `shell_` of 0 then stands for
    // no child.
    if (posix_spawnp(&shell_, "bash", &actions, nullptr, argv.data(), environ) != 0) shell_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~PrivateServer() { stop(); }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  /// Whether the server came up with its devices; a loaded machine can take several seconds.
  bool ready() {
    return shell_ > 0 &&
           within(std::chrono::seconds(30),
                  [this] {
                    int status = 0;
                    // Collects a shell that has already exited, so a failed start ends the wait at
                    // once and not after 30 seconds. Clearing `shell_` also keeps stop() from
                    // signalling a process number that may by then belong to another process.
                    if (waitpid(shell_, &status, WNOHANG) == shell_) shell_ = 0;
                    return shell_ == 0 || fs::exists(folder_ / "ready");
                  }) &&
           shell_ > 0;
  }
  // The wildcard stands outside the quotes so that the shell expands it; tail gives the last 30
  // lines of each log in the folder.
  std::string log() const { return run("tail -n 30 '" + folder_.string() + "'/*.log"); }

  // Returns only when the shell has ended, and so after its trap has run the helper's stop
  // command. A second call does nothing, so a test may stop the server early and leave the
  // destructor to call again.
  void stop() {
    if (shell_ <= 0) return;
    kill(shell_, SIGTERM);
    int status = 0;
    waitpid(shell_, &status, 0);
    shell_ = 0;
  }

 private:
  fs::path folder_;
  pid_t shell_ = 0;
};

// A raw value of 65536 is 100 percent, so 32768 gives 50. The channels are keyed by name, and
// ordered_json keeps them in pactl's order; plain json would sort them by name and could pair a
// level with the wrong channel.
std::vector<double> percentsOf(const nlohmann::ordered_json& volume) {
  std::vector<double> percents;
  for (const auto& channel : volume.items()) {
    percents.push_back(channel.value().at("value").get<double>() * 100.0 / 65536.0);
  }
  return percents;
}

/// "float32le 2ch 48000Hz" → 48000.
std::uint32_t rateOf(const std::string& sampleSpec) {
  // In "float32le 2ch 48000Hz", "Hz" is at 19 and the space before the number at 13, so five
  // characters from 14 are taken: "48000". A text without a number there makes stoul throw, which
  // fails the test.
  std::size_t hz = sampleSpec.rfind("Hz");
  std::size_t space = sampleSpec.rfind(' ', hz);
  return static_cast<std::uint32_t>(std::stoul(sampleSpec.substr(space + 1, hz - space - 1)));
}

// The pointer leads into `survey.devices`, so the survey must outlive it unchanged. Both name and
// direction must match, and devices of other layers, such as cards, are passed over; nullptr means
// there is none.
const SoundDevice* find(const SoundSurvey& survey, const std::string& id, SoundFlow flow) {
  for (const SoundDevice& device : survey.devices) {
    if (device.layer == SoundLayer::Server && device.id == id && device.flow == flow)
      return &device;
  }
  return nullptr;
}

std::size_t serverDevices(const SoundSurvey& survey, SoundFlow flow) {
  std::size_t count = 0;
  for (const SoundDevice& device : survey.devices) {
    count += device.layer == SoundLayer::Server && device.flow == flow;
  }
  return count;
}

/// Each sink or source pactl lists (monitors left out) is the survey's device of that name, with
/// its description, mute, volumes, rate and default flag.
void expectAsPactlSays(const SoundSurvey& survey, const char* kind, SoundFlow flow) {
  // `kind` is "sink" or "source": the plural makes the list command, the singular the one for the
  // default. If pactl fails, run() gives an empty text and parse throws, so the test cannot pass
  // on an empty list.
  nlohmann::ordered_json listed =
      nlohmann::ordered_json::parse(run(std::string("pactl -f json list ") + kind + "s"));
  std::string fallback = run(std::string("pactl get-default-") + kind);
  if (!fallback.empty() && fallback.back() == '\n') fallback.pop_back();
  std::size_t count = 0;
  for (const auto& entry : listed) {
    std::string name = entry.at("name");
    // A source's "monitor_source" names the sink it monitors; empty for an input of its own.
    if (flow == SoundFlow::Recording && entry.at("monitor_source") != "") continue;
    ++count;
    SCOPED_TRACE(name);
    const SoundDevice* device = find(survey, name, flow);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->name, entry.at("description").get<std::string>());
    EXPECT_EQ(device->otherNames, std::vector<std::string>{name});
    EXPECT_EQ(device->muted, entry.at("mute").get<bool>());
    ASSERT_TRUE(device->channelPercent.has_value());
    std::vector<double> percents = percentsOf(entry.at("volume"));
    ASSERT_EQ(device->channelPercent->size(), percents.size());
    for (std::size_t i = 0; i < percents.size(); ++i) {
      EXPECT_DOUBLE_EQ((*device->channelPercent)[i], percents[i]);
    }
    EXPECT_EQ(device->sampleRate, rateOf(entry.at("sample_specification")));
    EXPECT_EQ(device->isDefault, name == fallback);
    EXPECT_EQ(device->state, SoundDeviceState::Active);
  }
  // The loop shows that each listed device is in the survey; equal counts show that the survey has
  // no more than those, such as a monitor taken for an input.
  EXPECT_EQ(serverDevices(survey, flow), count);
}

const ServerKind kPulseAudio{"PulseAudio",         "private_pulse.sh",      "start_private_pulse",
                             "stop_private_pulse", {"pulseaudio", "pactl"}, "PulseAudio"};
const ServerKind kPipeWire{"PipeWire",
                           "private_pipewire.sh",
                           "start_private_pipewire",
                           "stop_private_pipewire",
                           {"pipewire", "pipewire-pulse", "wireplumber", "dbus-daemon", "pactl"},
                           "PipeWire"};

// Each test starts a server of its own in a new folder, so levels and defaults changed by one do
// not reach the next.
class LiveSoundServer : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    for (const char* program : GetParam().programs) {
      // The skip leaves SetUp, and GoogleTest then passes over the test body but still calls
      // TearDown, which copes with the pointers being null.
      if (!hasProgram(program)) GTEST_SKIP() << program << " is not installed";
    }
    // Before the server, which inherits these variables when it is spawned.
    environment_ = std::make_unique<ClientEnvironment>(folder_.path());
    server_ = std::make_unique<PrivateServer>(GetParam(), folder_.path());
    ASSERT_TRUE(server_->ready()) << server_->log();
  }
  void TearDown() override {
    server_.reset();
    environment_.reset();
  }

  // Stops the daemon as a crash would: its socket stays behind, bound by no one.
  void stopLeavingItsSocket() {
    std::string socket = (folder_.path() / "run" / "pulse" / "native").string();
    server_->stop();
    // A daemon that ends in good order may remove its socket file. Binding a new socket and
    // closing it puts the file back, since close does not delete it, and a connection to it is
    // refused.
    if (!fs::exists(socket)) {
      int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // At most one byte less than the field is copied into a zeroed address, so the path stays
      // terminated; a longer one would be cut.
      socket.copy(address.sun_path, sizeof address.sun_path - 1);
      ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      ::close(fd);
    }
  }

  // Declared first and so destroyed last, after the server and the environment that use the
  // folder.
  test::TempFolder folder_{"profiler-sound-server"};
  std::unique_ptr<ClientEnvironment> environment_;
  std::unique_ptr<PrivateServer> server_;
};

TEST_P(LiveSoundServer, TheSurveyShowsTheSinksAndSourcesAsPactlDoes) {
  run("pactl set-sink-volume first 30%");
  run("pactl set-sink-mute second 1");
  // Unequal channels, so that levels swapped or averaged would show.
  run("pactl set-sink-volume second 0% 100%");
  run("pactl set-source-volume microphone 45%");
  run("pactl set-source-mute microphone 1");
  // PipeWire's pulse server applies a volume a moment after it has acknowledged it.
  ASSERT_TRUE(within(std::chrono::seconds(10), [] {
    return run("pactl get-sink-volume second").find("100%") != std::string::npos &&
           run("pactl get-source-mute microphone") == "Mute: yes\n";
  }));

  SoundSurvey survey = PosixSoundSystem().survey();
  ASSERT_TRUE(survey.server.has_value());
  EXPECT_EQ(survey.server->name, GetParam().product);
  EXPECT_TRUE(survey.server->expected);
  EXPECT_TRUE(survey.server->answers);
  EXPECT_EQ(survey.server->reason, "");
  expectAsPactlSays(survey, "sink", SoundFlow::Playback);
  expectAsPactlSays(survey, "source", SoundFlow::Recording);

  // The levels set, whatever pactl says.
  const SoundDevice* first = find(survey, "first", SoundFlow::Playback);
  const SoundDevice* second = find(survey, "second", SoundFlow::Playback);
  const SoundDevice* microphone = find(survey, "microphone", SoundFlow::Recording);
  ASSERT_TRUE(first && second && microphone);
  EXPECT_TRUE(first->isDefault);
  EXPECT_FALSE(second->isDefault);
  EXPECT_TRUE(microphone->isDefault);
  EXPECT_EQ(first->muted, false);
  EXPECT_EQ(second->muted, true);
  EXPECT_EQ(microphone->muted, true);
  ASSERT_EQ(first->channelPercent->size(), 2u);
  // The server keeps whole steps: 30% of 65536 is 19660.8, stored as 19661, which reads back as
  // 30.0003. Likewise 45% is stored as 29491 and reads as 44.9997. The ends, 0 and 65536, are
  // exact and are compared without tolerance.
  for (double percent : *first->channelPercent) EXPECT_NEAR(percent, 30.0, 0.01);
  ASSERT_EQ(second->channelPercent->size(), 2u);
  EXPECT_EQ((*second->channelPercent)[0], 0.0);
  EXPECT_EQ((*second->channelPercent)[1], 100.0);
  for (double percent : *microphone->channelPercent) EXPECT_NEAR(percent, 45.0, 0.01);
  EXPECT_EQ(find(survey, "first.monitor", SoundFlow::Recording), nullptr) << "no monitors";
}

TEST_P(LiveSoundServer, ADefaultChangedIsSeenByTheNextSurvey) {
  run("pactl set-default-sink second");
  ASSERT_TRUE(
      within(std::chrono::seconds(10), [] { return run("pactl get-default-sink") == "second\n"; }));
  SoundSurvey survey = PosixSoundSystem().survey();
  const SoundDevice* first = find(survey, "first", SoundFlow::Playback);
  const SoundDevice* second = find(survey, "second", SoundFlow::Playback);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(first->isDefault);
  EXPECT_TRUE(second->isDefault);
}

TEST_P(LiveSoundServer, AServerThatHasGoneIsExpectedButDoesNotAnswer) {
  // A fatal assertion in a helper leaves only the helper; this wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(stopLeavingItsSocket());
  SoundSurvey survey = PosixSoundSystem().survey();
  ASSERT_TRUE(survey.server.has_value());
  EXPECT_TRUE(survey.server->expected);
  EXPECT_FALSE(survey.server->answers);
  EXPECT_EQ(survey.server->reason, "Connection refused");
  EXPECT_EQ(serverDevices(survey, SoundFlow::Playback), 0u);
}

TEST_P(LiveSoundServer, MuteAndLevelsAreSetAsPactlReadsThemBack) {
  PosixSoundSystem sound;
  SoundSurvey survey = sound.survey();
  const SoundDevice* second = find(survey, "second", SoundFlow::Playback);
  const SoundDevice* microphone = find(survey, "microphone", SoundFlow::Recording);
  ASSERT_TRUE(second && microphone);
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and get the sound
    // system and device as arguments.
    Status (*change)(SoundSystem&, const SoundDevice&);
    const char* command;
    const char* expected;
  };
  const SoundDevice& out = *second;
  const SoundDevice& in = *microphone;
  const Case cases[] = {
      {"output muted", [](SoundSystem& s, const SoundDevice& d) { return s.setMuted(d, true); },
       "pactl get-sink-mute second", "Mute: yes\n"},
      {"output unmuted", [](SoundSystem& s, const SoundDevice& d) { return s.setMuted(d, false); },
       "pactl get-sink-mute second", "Mute: no\n"},
      {"output levels",
       [](SoundSystem& s, const SoundDevice& d) {
         // The unequal levels show that the order of channels is kept. From pactl's line grep
         // takes "50%" and "20%", one to a line, and tr turns the newlines into spaces, hence the
         // space that ends the expected text.
         return s.setChannelPercent(d, {50, 20});
       },
       "pactl get-sink-volume second | grep -o '[0-9]*%' | tr '\\n' ' '", "50% 20% "},
      {"input muted", [](SoundSystem& s, const SoundDevice& d) { return s.setMuted(d, true); },
       "pactl get-source-mute microphone", "Mute: yes\n"},
      {"input level",
       [](SoundSystem& s, const SoundDevice& d) {
         return s.setChannelPercent(d, {35, 35});
       },
       "pactl get-source-volume microphone | grep -o '[0-9]*%' | tr '\\n' ' '", "35% 35% "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // name begins with "input". A new case for the microphone must be named that way, or it is run
    // on the sink.
    const SoundDevice& device = std::string(c.name).rfind("input", 0) == 0 ? in : out;
    Status done = c.change(sound, device);
    EXPECT_TRUE(done.ok()) << (done ? "" : done.error().message);
    // PipeWire's pulse server applies a change a moment after it has acknowledged it.
    EXPECT_TRUE(within(std::chrono::seconds(10), [&] { return run(c.command) == c.expected; }))
        << run(c.command);
  }
}

TEST_P(LiveSoundServer, ADeviceTheServerDoesNotHaveIsSaidToBeMissing) {
  PosixSoundSystem sound;
  SoundDevice gone;
  gone.id = "no-such-sink";
  gone.name = "Gone";
  Status muted = sound.setMuted(gone, false);
  ASSERT_FALSE(muted.ok());
  EXPECT_EQ(muted.error().message, "the sound server has no device 'no-such-sink'");
  // 960 samples over two channels are 480 frames, a hundredth of a second at 48000 Hz: a valid
  // sound, so the missing output is what is refused.
  Status played = sound.play("no-such-sink", PcmSound{48000, 2, std::vector<std::int16_t>(960)});
  ASSERT_FALSE(played.ok());
  EXPECT_EQ(played.error().message, "the sound server has no output 'no-such-sink'");
  SoundDevice card;
  card.layer = SoundLayer::Card;
  card.id = "hw:0";
  card.name = "Card";
  EXPECT_FALSE(sound.setChannelPercent(card, {50, 50}).ok()) << "a card is the server's to set";
}

TEST_P(LiveSoundServer, APlayedSoundReturnsOnceItHasPlayed) {
  // A fifth of a second of a quiet tone: the server must have played it all before play returns.
  PcmSound sound{48000, 2, {}};
  // 9600 frames at 48000 Hz last 0.2 seconds. The sign changes every 24 frames, a square wave of
  // 1000 Hz, and each step adds one frame with the same sample for left and right.
  for (int i = 0; i < 9600; ++i) {
    auto sample = static_cast<std::int16_t>(i % 48 < 24 ? 800 : -800);
    sound.samples.insert(sound.samples.end(), {sample, sample});
  }
  auto started = Clock::now();
  Status played = PosixSoundSystem().play("second", sound);
  auto took = Clock::now() - started;
  EXPECT_TRUE(played.ok()) << (played ? "" : played.error().message);
  // Somewhat below the 200 ms of the sound, to allow for timing slack, yet far above what merely
  // handing over the samples would take.
  EXPECT_GE(took, std::chrono::milliseconds(150)) << "returned before it had played";
  EXPECT_LT(took, std::chrono::seconds(8));
}

TEST_P(LiveSoundServer, AServerThatHasGoneIsSaidWhenPlaying) {
  ASSERT_NO_FATAL_FAILURE(stopLeavingItsSocket());
  Status played = PosixSoundSystem().play("", PcmSound{48000, 2, std::vector<std::int16_t>(960)});
  ASSERT_FALSE(played.ok());
  EXPECT_EQ(played.error().message, "the sound server does not answer (Connection refused)");
}

// Runs each test once for each server and ends its name with the kind's, as in "/PipeWire".
INSTANTIATE_TEST_SUITE_P(Servers, LiveSoundServer, ::testing::Values(kPulseAudio, kPipeWire),
                         [](const auto& info) { return std::string(info.param.name); });

/// A runtime folder of the test's own with a pulse socket that is bound, and listening or not.
class PulseSocketOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    // bind does not create missing folders, so the path to the socket must be there first.
    fs::create_directories(folder_.path() / "run" / "pulse");
    environment_ = std::make_unique<ClientEnvironment>(folder_.path());
  }
  void TearDown() override {
    if (fd_ >= 0) ::close(fd_);
  }
  // With `listening`, the kernel completes connections into the backlog though nobody accepts
  // them, so a client connects and then hears nothing. Without it, only the file is left and
  // connections are refused.
  void bindSocket(bool listening) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    (folder_.path() / "run" / "pulse" / "native")
        .string()
        .copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    if (listening) {
      ASSERT_EQ(::listen(fd_, 4), 0);
    } else {
      ::close(fd_);
      // Keeps TearDown from closing the number again, when it may already stand for another open
      // file.
      fd_ = -1;
    }
  }

  test::TempFolder folder_{"profiler-sound-socket"};
  std::unique_ptr<ClientEnvironment> environment_;
  int fd_ = -1;
};

TEST_F(PulseSocketOnly, AStaleSocketIsRefusedAtOnce) {
  bindSocket(false);
  auto started = Clock::now();
  SoundSurvey survey = PosixSoundSystem().survey();
  ASSERT_TRUE(survey.server.has_value());
  EXPECT_EQ(survey.server->name, "PulseAudio");
  EXPECT_TRUE(survey.server->expected);
  EXPECT_FALSE(survey.server->answers);
  EXPECT_EQ(survey.server->reason, "Connection refused")
      << "refused, not waited for: " << (Clock::now() - started).count() << " ns";
  // The machine's own sound cards may still be listed when no server answers.
  EXPECT_TRUE(survey.devices.empty() || survey.devices.front().layer == SoundLayer::Card);
}

TEST_F(PulseSocketOnly, AServerThatNeverAnswersIsGivenUpWithinTheBound) {
  bindSocket(true);  // connections wait in the backlog, and nothing is ever said
  auto started = Clock::now();
  SoundSurvey survey = PosixSoundSystem().survey();
  auto took = Clock::now() - started;
  ASSERT_TRUE(survey.server.has_value());
  EXPECT_TRUE(survey.server->expected);
  EXPECT_FALSE(survey.server->answers);
  EXPECT_EQ(survey.server->reason, "Timeout");
  // The bound is a second and a half; far more would be a run left hanging.
  EXPECT_LT(took, std::chrono::seconds(10));
}

TEST_F(PulseSocketOnly, NoSocketMeansNoServerToAsk) {
  // These sockets lie outside the test's folder, so the environment set by the fixture cannot hide
  // them.
  if (fs::exists("/run/pulse/native") || fs::exists("/var/run/pulse/native")) {
    GTEST_SKIP() << "this machine runs a system-wide PulseAudio";
  }
  SoundSurvey survey = PosixSoundSystem().survey();
  EXPECT_FALSE(survey.server.has_value());
}

TEST_F(PulseSocketOnly, AServerNamedInTheEnvironmentIsExpectedWithoutASocket) {
  // No file exists at this path, so the variable alone must make the survey expect a server.
  test::ScopedEnvironmentVariable named("PULSE_SERVER",
                                        "unix:" + (folder_.path() / "run" / "elsewhere").string());
  SoundSurvey survey = PosixSoundSystem().survey();
  ASSERT_TRUE(survey.server.has_value());
  EXPECT_TRUE(survey.server->expected);
  EXPECT_FALSE(survey.server->answers);
  EXPECT_FALSE(survey.server->reason.empty());
}

TEST_F(PulseSocketOnly, PipeWiresOwnSocketWithoutAPulseServerIsPipeWireNotAnswering) {
  // Leaves just the file of PipeWire's own socket, bound and closed again, while the pulse folder
  // stays empty. This file is then the only sign in the runtime folder of which server is meant.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  (folder_.path() / "run" / "pipewire-0")
      .string()
      .copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  SoundSurvey survey = PosixSoundSystem().survey();
  ASSERT_TRUE(survey.server.has_value());
  EXPECT_EQ(survey.server->name, "PipeWire");
  EXPECT_TRUE(survey.server->expected);
  EXPECT_FALSE(survey.server->answers);
  EXPECT_FALSE(survey.server->reason.empty());
}

}  // namespace
}  // namespace profiler
