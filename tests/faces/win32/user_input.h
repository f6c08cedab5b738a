#pragma once
// What a user does to the Win32 window from outside it, for the window tests: keys typed through
// the system's input queue, and the clipboard read and emptied.

#include <windows.h>

#include <initializer_list>
#include <string>

namespace profiler::test {

/// Presses and releases `key` with the modifiers held around it, as a user types it.
void typeKeys(std::initializer_list<WORD> modifiers, WORD key);

/// The clipboard's text; "<clipboard busy>" when another window holds it open.
std::string clipboardText();
void emptyClipboard();

}  // namespace profiler::test
