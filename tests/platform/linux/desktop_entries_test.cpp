/*
 * Checks how the default application for a content type is found: the entries listed for the type,
 * the name inside an entry, and the whole lookup over files. The lookup test adds files to two
 * folder trees step by step, so each answer rests on what earlier steps wrote.
 */
#include "platform/linux/desktop_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace profiler {
namespace {

// The list mixes line endings and puts spaces around one equals sign; neither may reach the
// result. "text/plainer" shows that the type is compared whole, and the closing semicolon adds no
// empty entry.
TEST(DefaultDesktopEntries, TakesTheTypesEntriesFromTheDefaultsGroupOnly) {
  const std::string list =
      "[Added Associations]\ntext/plain=added.desktop;\n"
      "[Default Applications]\r\ntext/html=browser.desktop\r\n"
      "text/plain = first.desktop;second.desktop;\r\ntext/plainer=not.desktop\n";
  EXPECT_EQ(defaultDesktopEntries(list, "text/plain"),
            (std::vector<std::string>{"first.desktop", "second.desktop"}));
  EXPECT_TRUE(defaultDesktopEntries(list, "image/png").empty());
  EXPECT_TRUE(defaultDesktopEntries("", "text/plain").empty());
}

// The first plain Name wins over a later one, and an empty name counts as none.
TEST(DesktopEntryName, IsTheUntranslatedNameOfTheEntryGroup) {
  EXPECT_EQ(
      desktopEntryName("[Desktop Entry]\nName[de]=Texteditor\nName=Text Editor\nName=Later\n"),
      "Text Editor");
  EXPECT_EQ(desktopEntryName("[Desktop Action new]\nName=New Window\n"), std::nullopt);
  EXPECT_EQ(desktopEntryName("[Desktop Entry]\nName=\n"), std::nullopt);
}

// The user's list wins over the system's; an entry that is not installed is passed over.
TEST(DefaultApplicationName, FollowsTheListsInTheirOrderToAnInstalledEntry) {
  test::TempFolder home;
  test::TempFolder system;
  auto write = [](const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  };
  // In both lists the user's folder stands before the system's; that order decides which one wins.
  const DesktopFolders folders{
      {(home.path() / "config").string(), (system.path() / "xdg").string()},
      {(home.path() / "data").string(), (system.path() / "share").string()}};
  EXPECT_EQ(defaultApplicationName(folders, "text/plain"), std::nullopt);

  write(system.path() / "share/applications/defaults.list",
        "[Default Applications]\ntext/plain=org.gnome.TextEditor.desktop\n");
  write(system.path() / "share/applications/org.gnome.TextEditor.desktop",
        "[Desktop Entry]\nName=Text Editor\n");
  EXPECT_EQ(defaultApplicationName(folders, "text/plain"), "Text Editor");

  // The first entry has no file and the second is a path leading out of the applications folder.
  // Both are passed over, so the third gives the name.
  write(home.path() / "config/mimeapps.list",
        "[Default Applications]\ntext/plain=gone.desktop;../../etc/passwd;mousepad.desktop\n");
  write(home.path() / "data/applications/mousepad.desktop", "[Desktop Entry]\nName=Mousepad\n");
  EXPECT_EQ(defaultApplicationName(folders, "text/plain"), "Mousepad");
}

}  // namespace
}  // namespace profiler
