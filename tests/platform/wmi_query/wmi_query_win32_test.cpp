/*
 * This test asks the Windows WMI query for the BIOS class and expects a single instance whose
 * manufacturer is the one Wine reports, so it depends on running under Wine.
 */
#include "platform/wmi_query/wmi_query_win32.h"

#include <gtest/gtest.h>

namespace profiler {
namespace {

TEST(Win32WmiQuery, AnswersTheBiosClass) {
  Win32WmiQuery wmi;
  Expected<std::vector<WmiInstance>> bios = wmi.instancesOf("Win32_BIOS");
  ASSERT_TRUE(bios);
  ASSERT_EQ(bios->size(), 1u);
  const WmiInstance& instance = bios->front();
  auto manufacturer = instance.find("Manufacturer");
  ASSERT_NE(manufacturer, instance.end());
  EXPECT_EQ(manufacturer->second, WmiValue(std::string("The Wine Project")));
}

}  // namespace
}  // namespace profiler
