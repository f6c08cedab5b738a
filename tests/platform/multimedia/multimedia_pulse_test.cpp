// The ALSA multimedia service and clsWinMixer on a real mixer: a private PulseAudio daemon with
// null devices, checked against what pactl says. Each test starts its own daemon in its own
// runtime folder and stops it by its pid.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "audio/win_mixer.h"
#include "platform/multimedia/multimedia_posix.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

// POSIX leaves it to the program to declare this array. SetUp hands it to posix_spawnp, so the
// daemon inherits the variables set just before.
extern char** environ;

namespace profiler {
namespace {

namespace fs = std::filesystem;

// The shell's own lookup answers through its exit status, 0 when the program is found. The name
// goes into the command unquoted, so it must be a plain word.
bool hasProgram(const char* name) {
  std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Gives back stdout and stderr as one text and drops the exit status. A failing pactl therefore
// shows up as an error text that differs from the expected answer, and a pipe that can't be opened
// as an empty one.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

/// The percents pactl prints for the channels of a volume ("front-left: 19661 /  30% / ...").
std::vector<int> pactlPercents(const std::string& text) {
  std::vector<int> percents;
  // The slash before the digits and the percent sign after them pick out one column: "19661 /  30%
  // / -31.37 dB" yields 30, neither the raw volume nor the decibels.
  std::regex percent(R"(/\s*(\d+)%)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), percent);
       it != std::sregex_iterator(); ++it) {
    percents.push_back(std::stoi((*it)[1]));
  }
  return percents;
}

/// A change made through pactl, or the daemon going away, reaches an ALSA client as an event, a
/// moment later: the value read until it agrees or ten seconds have passed (a loaded machine).
template <class Read, class T>
T eventually(Read read, T expected) {
  // The steady clock keeps the limit at ten seconds even if the wall clock is set meanwhile.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The first read comes before any wait, so a value that already agrees costs no sleep. After a
  // timeout the last value read is returned, and the caller's comparison prints it. T follows from
  // the arguments, so text has to be passed as std::string, not as a literal.
  T value = read();
  while (value != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    value = read();
  }
  return value;
}

// The order in SetUp matters: configuration files first, then the environment that points to them,
// then the daemon, which inherits it. Tests create their mixer in the body, so it connects under
// the same environment and is destroyed before TearDown stops the daemon.
class PulseMixer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping leaves SetUp at once and the test body doesn't run, but TearDown still does. It
    // then meets daemon_ at 0 and an empty folder_, which both do nothing.
    if (!hasProgram("pulseaudio") || !hasProgram("pactl")) GTEST_SKIP() << "no PulseAudio here";
    folder_ = std::make_unique<test::TempFolder>("profiler-pulse");
    dir_ = folder_->path();
    fs::create_directories(dir_ / "run");
    fs::create_directories(dir_ / "config" / "alsa");
    std::ofstream(dir_ / "daemon.pa")
        << "load-module module-native-protocol-unix auth-anonymous=1\n"
           "load-module module-null-sink sink_name=first\n"
           "load-module module-null-sink sink_name=second\n"
           "load-module module-null-source source_name=microphone\n"
           "set-default-sink first\n"
           "set-default-source microphone\n";
    // alsa-lib reads this file from the alsa folder under XDG_CONFIG_HOME. It sends the default
    // device, for sound and for mixer controls, to PulseAudio instead of a sound card.
    std::ofstream(dir_ / "config" / "alsa" / "asoundrc") << "pcm.!default { type pulse }\n"
                                                            "ctl.!default { type pulse }\n";
    // A client must never start a daemon of its own once ours is gone.
    std::ofstream(dir_ / "client.conf") << "autospawn = no\n";
    // The daemon puts its socket under the runtime folder and pactl and the ALSA plugin look for
    // it there, so this variable is what brings them together.
    setVariable("XDG_RUNTIME_DIR", (dir_ / "run").string());
    setVariable("XDG_CONFIG_HOME", (dir_ / "config").string());
    setVariable("PULSE_CLIENTCONFIG", (dir_ / "client.conf").string());
    // An inherited PULSE_SERVER would take precedence over the runtime folder and lead the clients
    // to another server.
    setVariable("PULSE_SERVER", std::nullopt);

    std::string config = (dir_ / "daemon.pa").string();
    // "-n" skips the default script so that only daemon.pa is loaded. Without daemonizing, the
    // spawned pid stays the daemon's own, which stopDaemon relies on, and the idle time of -1
    // keeps it running while no client is connected.
    std::vector<std::string> args = {"pulseaudio",
                                     "-n",
                                     "-F",
                                     config,
                                     "--daemonize=no",
                                     "--exit-idle-time=-1",
                                     "--use-pid-file=no",
                                     "--log-target=stderr",
                                     "--log-level=0"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn has
    // returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawnp(&daemon_, "pulseaudio", nullptr, nullptr, argv.data(), environ), 0);
    // Ready when pactl gets an answer; a loaded machine can take several seconds.
    if (eventually([] { return run("pactl get-default-sink"); }, std::string("first\n")) !=
        "first\n") {
      FAIL() << "the daemon did not come up";
    }
  }

  // The daemon goes first because its socket and configuration lie in the folder that is removed
  // last.
  void TearDown() override {
    stopDaemon();
    variables_.clear();  // restored in reverse order of setting
    folder_.reset();
  }

  void setVariable(const char* name, std::optional<std::string> value) {
    variables_.push_back(std::make_unique<test::ScopedEnvironmentVariable>(name, std::move(value)));
  }

  // Can be called twice: a test may stop the daemon itself, and the call from TearDown then finds
  // 0 and returns. The guard also matters because kill with pid 0 would signal the test's own
  // process group.
  void stopDaemon() {
    if (daemon_ <= 0) return;
    kill(daemon_, SIGTERM);
    int status = 0;
    // Waiting reaps the child, so on return the process has ended and its connections are closed.
    waitpid(daemon_, &status, 0);
    daemon_ = 0;
  }

  std::unique_ptr<test::TempFolder> folder_;
  fs::path dir_;
  std::vector<std::unique_ptr<test::ScopedEnvironmentVariable>> variables_;
  pid_t daemon_ = 0;
};

TEST_F(PulseMixer, ListsTheSoundServersMixerAsPactlShowsIt) {
  PosixMultimedia multimedia;
  clsWinMixer mixer(multimedia);
  ASSERT_GE(mixer.DeviceCount(0), 1);
  EXPECT_FALSE(mixer.DeviceName(0, 0).empty());
  ASSERT_TRUE(mixer.DeviceOpen(0, 0));
  // The daemon has two sinks, yet there is one playback and one capture entry: the mixer shows the
  // default sink and the default source, not each device.
  ASSERT_EQ(mixer.DestinationCount(), 2);
  EXPECT_EQ(mixer.DestinationName(0), "Master");
  EXPECT_EQ(mixer.DestinationType(0), 4);
  EXPECT_EQ(mixer.DestinationName(1), "Capture");
  EXPECT_EQ(mixer.DestinationType(1), 7);
  EXPECT_EQ(mixer.SourceCount(0), 0);
  EXPECT_EQ(mixer.SourceCount(1), 0);
  EXPECT_EQ(mixer.DestinationChannels(0), 2);
  EXPECT_EQ(mixer.DestinationChannels(1), 2);
}

TEST_F(PulseMixer, VolumeAndMuteAgreeWithPactlBothWays) {
  PosixMultimedia multimedia;
  clsWinMixer mixer(multimedia);
  ASSERT_TRUE(mixer.DeviceOpen(0, 0));

  run("pactl set-sink-volume @DEFAULT_SINK@ 30% 70%");
  run("pactl set-source-volume @DEFAULT_SOURCE@ 45% 20%");
  // Only the left channel needs the wait. One pactl command sets both channels, so once 30 has
  // arrived the 70 beside it has too.
  EXPECT_EQ(eventually([&] { return mixer.DestinationVolume(0, 0); }, 30), 30);
  EXPECT_EQ(mixer.DestinationVolume(0, 1), 70);
  // Without a channel the answer for 30 and 70 is 70, neither the left channel nor the average of
  // 50.
  EXPECT_EQ(mixer.DestinationVolume(0), 70);
  EXPECT_EQ(eventually([&] { return mixer.DestinationVolume(1, 0); }, 45), 45);
  EXPECT_EQ(mixer.DestinationVolume(1, 1), 20);

  mixer.DestinationVolume(0, 0, 25);
  // Setting the right channel must leave the left at 25, which the pair read back from pactl
  // shows.
  mixer.DestinationVolume(0, 1, 80);
  EXPECT_EQ(pactlPercents(run("pactl get-sink-volume @DEFAULT_SINK@")), (std::vector<int>{25, 80}));
  // Channel -1 stands for all channels, so pactl reports 60 twice.
  mixer.DestinationVolume(1, -1, 60);
  EXPECT_EQ(pactlPercents(run("pactl get-source-volume @DEFAULT_SOURCE@")),
            (std::vector<int>{60, 60}));

  run("pactl set-sink-mute @DEFAULT_SINK@ 1");
  EXPECT_TRUE(eventually([&] { return mixer.DestinationMute(0); }, true));
  // Muting the sink must not show on the source, which has a mute switch of its own.
  EXPECT_FALSE(mixer.DestinationMute(1));
  mixer.DestinationMute(0, false);
  EXPECT_EQ(run("pactl get-sink-mute @DEFAULT_SINK@"), "Mute: no\n");
  mixer.DestinationMute(1, true);
  EXPECT_EQ(run("pactl get-source-mute @DEFAULT_SOURCE@"), "Mute: yes\n");
}

TEST_F(PulseMixer, ADaemonThatGoesAwayYieldsTheFailureValues) {
  PosixMultimedia multimedia;
  clsWinMixer mixer(multimedia);
  ASSERT_TRUE(mixer.DeviceOpen(0, 0));
  ASSERT_EQ(mixer.DestinationCount(), 2);
  // The mixer stays open here on purpose, so the calls below run on a connection whose other end
  // is gone.
  stopDaemon();
  // The client learns of the closed connection when it next reads from it, a moment later.
  EXPECT_EQ(eventually([&] { return mixer.DestinationCount(); }, -1), -1);
  EXPECT_EQ(mixer.DestinationName(0), "");
  EXPECT_EQ(mixer.DestinationVolume(0), -1);
  // The failure value for mute is true, so a lost mixer reads as silent.
  EXPECT_TRUE(mixer.DestinationMute(0));
  // The setter and the close return nothing to check; they only have to come back without a crash.
  mixer.DestinationVolume(0, -1, 10);
  mixer.DeviceClose();
  // A new look for devices finds none either. This depends on autospawn being off in client.conf,
  // or the client could start another daemon.
  EXPECT_EQ(mixer.DeviceCount(0), 0);
  EXPECT_FALSE(mixer.DeviceOpen(0, 0));
}

}  // namespace
}  // namespace profiler
