/*
 * Checks that ReadRegValue turns registry data, whether text or number, into text. A missing value
 * and a registry that throws both give empty text, so a caller cannot tell them apart.
 */
#include "sysinfo/reg_edit.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"

namespace profiler {
namespace {

// Fails by exception, the other way a read can go wrong besides a failed Expected.
class ThrowingRegistry final : public Registry {
 public:
  Expected<RegistryData> read(std::string_view) override { throw std::runtime_error("down"); }
};

TEST(ReadRegValue, TurnsDataIntoTextAndNeverFails) {
  fakes::FakeRegistry registry;
  registry.values["HKEY_CURRENT_USER\\Printers\\DeviceOld"] = std::string("HP,winspool,Ne01:");
  registry.values["HKEY_CURRENT_USER\\SessionInformation\\ProgramCount"] = std::uint64_t{7};
  // 4294967295 is the largest 32-bit value; it has to come out as that number and not as -1, as it
  // would through a signed 32-bit integer.
  registry.values["HKEY_LOCAL_MACHINE\\Big"] = std::uint64_t{4294967295u};
  EXPECT_EQ(ReadRegValue(registry, "HKEY_CURRENT_USER\\Printers\\DeviceOld"), "HP,winspool,Ne01:");
  EXPECT_EQ(ReadRegValue(registry, "HKEY_CURRENT_USER\\SessionInformation\\ProgramCount"), "7");
  EXPECT_EQ(ReadRegValue(registry, "HKEY_LOCAL_MACHINE\\Big"), "4294967295");
  EXPECT_EQ(ReadRegValue(registry, "HKEY_CURRENT_USER\\Missing"), "");
  ThrowingRegistry broken;
  EXPECT_EQ(ReadRegValue(broken, "HKEY_CURRENT_USER\\Printers\\DeviceOld"), "");
}

}  // namespace
}  // namespace profiler
