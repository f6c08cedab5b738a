// The Linux sound system on a copied tree: the kernel's cards, who holds them, and whether this
// account may open their device nodes. The sound server is asked only on the running system
// (sound_system_pulse_test.cpp).

#include "platform/sound_system/sound_system_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace profiler {
namespace {

namespace fs = std::filesystem;

class SoundTree : public ::testing::Test {
 protected:
  fs::path write(const std::string& inside, const std::string& content = "") {
    fs::path file = folder_.path() / inside;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << content;
    return file;
  }
  SoundSurvey survey() { return PosixSoundSystem(FileRoot::fixture(folder_.string())).survey(); }

  test::TempFolder folder_{"profiler-sound"};
};

TEST_F(SoundTree, ACopiedTreeGivesItsCardsAndHoldersAndNoServer) {
  write("proc/asound/cards",
        " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
        "                      HDA Intel PCH at 0xf7f10000 irq 32\n");
  write("proc/asound/card0/pcm0p/sub0/status", "state: RUNNING\nowner_pid   : 31\n");
  write("proc/31/comm", "jackd\n");
  SoundSurvey found = survey();
  EXPECT_FALSE(found.server.has_value()) << "a copied tree has no server to ask";
  ASSERT_EQ(found.devices.size(), 1u);
  EXPECT_EQ(found.devices[0].name, "HDA Intel PCH at 0xf7f10000 irq 32");
  EXPECT_EQ(found.devices[0].layer, SoundLayer::Card);
  ASSERT_EQ(found.holders.size(), 1u);
  EXPECT_EQ(found.holders[0].program, "jackd");
  EXPECT_FALSE(found.mayOpenDevices.has_value()) << "no dev/snd";
  EXPECT_TRUE(found.driverProblems.empty());
}

TEST_F(SoundTree, NoCardsFileGivesNoDevices) {
  SoundSurvey found = survey();
  EXPECT_TRUE(found.devices.empty());
  EXPECT_TRUE(found.holders.empty());
}

// The nodes' modes as they apply to this account: owner, group or others, never an
// administrator's override, so that the cases hold when root runs them.
TEST_F(SoundTree, MayOpenDevicesWhenEveryControlAndPcmNodeIsReadableAndWritable) {
  const gid_t myGroup = ::getegid();
  constexpr uid_t kSomeoneElse = 54321;
  struct Node {
    const char* name;
    mode_t mode;
    bool foreignOwner = false;  ///< owned by another account, in this account's group
    bool foreignGroup = false;  ///< and in a group of its own
  };
  struct Case {
    const char* name;
    std::vector<Node> nodes;
    std::optional<bool> may;
  };
  const Case cases[] = {
      {"all open to the owner",
       {{"controlC0", 0600}, {"pcmC0D0p", 0600}, {"pcmC0D0c", 0600}, {"seq", 0600}},
       true},
      {"a playback node closed", {{"controlC0", 0600}, {"pcmC0D0p", 0000}}, false},
      {"a control node read-only", {{"controlC0", 0444}, {"pcmC0D0p", 0666}}, false},
      {"the second card's control closed",
       {{"controlC0", 0660}, {"controlC1", 0000}, {"pcmC0D0p", 0660}},
       false},
      {"nodes that are no card's are not asked",
       {{"controlC0", 0600}, {"seq", 0}, {"timer", 0}},
       true},
      {"the audio group's", {{"controlC0", 0660, true}, {"pcmC0D0p", 0660, true}}, true},
      {"another's, not the group's", {{"controlC0", 0606, true}, {"pcmC0D0p", 0600, true}}, false},
      {"others may", {{"controlC0", 0606, true, true}, {"pcmC0D0p", 0666, true, true}}, true},
      {"only the group may, not ours",
       {{"controlC0", 0660, true, true}, {"pcmC0D0p", 0660, true, true}},
       false},
      {"only a sequencer", {{"seq", 0666}, {"timer", 0666}}, std::nullopt},
      {"an empty folder", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_.path() / "dev");
    fs::create_directories(folder_.path() / "dev/snd");
    bool ownable = true;
    for (const Node& node : c.nodes) {
      fs::path file = write(std::string("dev/snd/") + node.name);
      if (node.foreignOwner &&
          ::chown(file.c_str(), kSomeoneElse, node.foreignGroup ? kSomeoneElse : myGroup) != 0) {
        ownable = false;
      }
      ASSERT_EQ(::chmod(file.c_str(), node.mode), 0);
    }
    if (!ownable) continue;  // only an administrator can give a file away
    EXPECT_EQ(survey().mayOpenDevices, c.may);
  }
}

}  // namespace
}  // namespace profiler
