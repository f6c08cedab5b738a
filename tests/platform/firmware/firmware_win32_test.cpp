#include "platform/firmware/firmware_win32.h"

#include <gtest/gtest.h>

namespace profiler {
namespace {

// Wine's WMI provider describes one BIOS of its own.
TEST(Win32Firmware, DescribesTheBiosWmiLists) {
  Win32Firmware firmware;
  Expected<std::vector<BiosFacts>> bioses = firmware.bioses();
  ASSERT_TRUE(bioses);
  ASSERT_EQ(bioses->size(), 1u);
  const BiosFacts& bios = bioses->front();
  EXPECT_EQ(bios.manufacturer, "The Wine Project");
  // The date part of the CIM date-time, whatever Wine's date is, reads as a real date.
  if (bios.releaseDate) {
    EXPECT_GE(bios.releaseDate->year, 1980);
    EXPECT_GE(bios.releaseDate->month, 1);
    EXPECT_LE(bios.releaseDate->month, 12);
  }
}

}  // namespace
}  // namespace profiler
