#pragma once
// The window on native Win32 common controls.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

// HWND without <windows.h>: the portable core includes this header's interface only.
struct HWND__;
struct tagMSG;

namespace profiler {

class Win32Toolkit final : public Toolkit {
 public:
  using MessageBoxHook = std::function<void(const MessageBoxRequest&)>;

  Win32Toolkit();
  ~Win32Toolkit() override;
  Win32Toolkit(const Win32Toolkit&) = delete;
  Win32Toolkit& operator=(const Win32Toolkit&) = delete;

  void build(const FormLayout& layout) override;
  void setWindowCaption(const std::string& caption) override;
  std::string windowCaption() const override;
  /// MessageBoxW with the title (the window caption when the request has none), unless a hook
  /// is set: tests record the boxes so that nothing waits for a user.
  void messageBox(const MessageBoxRequest& request) override;
  void setMessageBoxHook(MessageBoxHook hook);
  void focus(std::string_view name) override;
  /// MessageBoxW with MB_YESNO; with a hook set, the hook sees it and the answer is the one
  /// setHookAnswer last gave (No until then).
  bool askYesNo(const MessageBoxRequest& request) override;
  void setHookAnswer(bool yes);
  /// The wait cursor over the window while busy; a close meanwhile waits for setBusy(false).
  void setBusy(bool busy) override;
  /// Dispatches the thread's messages as run() does until `done` finishes or the window is
  /// closed; the finishing thread wakes it with a thread message.
  bool await(Completion& done, std::chrono::milliseconds patience,
             const Handler& onLongWait) override;

  /// Shows the window and dispatches messages until the user closes it.
  int run(int showCommand);
  /// Dispatches one message as run() does, with the window's keyboard handling: Tab and
  /// Shift+Tab move between the controls, Ctrl+Tab and Ctrl+Shift+Tab switch tabs.
  void dispatch(tagMSG& message);

  /// The top-level window and the native control of the named control, for tests.
  HWND__* window() const;
  HWND__* control(std::string_view name) const;
  HWND__* tabControl() const;
  /// Pixels per logical inch the layout was realized at.
  double dpi() const;

  struct Impl;

 protected:
  ControlSet& controls() override;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace profiler
