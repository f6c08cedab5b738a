#pragma once
// The window behind Win32Toolkit: the top-level window, the tab control that is the controls'
// parent, the messages the controls send it, and what the toolkit keeps of each control.

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "faces/win32/win32_controls.h"
#include "faces/win32/win32_toolkit.h"
#include "toolkit/control_set.h"

namespace profiler {

struct Win32Toolkit::Impl {
  HWND window = nullptr;
  HWND tab = nullptr;
  HINSTANCE instance = nullptr;
  double dpi = 96.0;
  bool running = false;
  bool busy = false;         // a run is going on: the wait cursor, and a close is held back
  bool closeWanted = false;  // the user closed the window while busy
  /// What the wait in progress does when it lasts (Win32Toolkit::await), on kLongWaitTimer.
  std::function<void()> longWait;
  static constexpr UINT_PTR kLongWaitTimer = 1;
  std::vector<HFONT> fonts;
  std::map<COLORREF, HBRUSH> brushes;  // the layout's background colours
  HFONT windowFont = nullptr;
  TabPlacement tabPlace;  ///< the tab control in the client area
  MessageBoxHook hook;
  /// The control that had the focus when the window was last active (the layout's first focus
  /// before it ever was): activating the window gives it back, as a dialog does.
  HWND focus = nullptr;
  /// Labels' access keys: Alt and the letter move the focus to the control the label names.
  struct LabelKey {
    char key;
    int tab;
    HWND buddy;
  };
  std::vector<LabelKey> labelKeys;
  bool hookAnswer = false;

  /// What the window's painting and page switching need of each control.
  struct Placed {
    HWND hwnd;
    int tab;
    std::optional<Rgb> foreground;
    std::optional<Rgb> background;
    bool label;
    /// A status bar shows only while it has a text: empty, it would hide what shares its place.
    bool status = false;
  };
  std::vector<Placed> placed;
  NamedControls<HWND> handles;
  ControlSet set;
  Win32Tabs* tabs = nullptr;  // in the set
  std::map<HWND, Win32Button*> buttonsByHandle;
  std::map<HWND, Win32ComboBox*> combosByHandle;

  ~Impl();

  /// The top-level window of the layout's outer size, or larger where its frame leaves too little
  /// room for the tab control's controls.
  void createWindow(const FormLayout& layout);
  /// The tab control with the layout's tabs; the controls' parent.
  void createTabControl(const FormLayout& layout);
  /// Destroys the window while the control wrappers still exist, so that no message reaches a
  /// destroyed wrapper.
  void destroyWindow();

  /// A font kept until the toolkit goes.
  HFONT font(const FontChoice& choice);
  int pixels(double twips) const { return twipsToPixels(twips, dpi); }
  /// Shows the controls of the selected tab's page and hides the others.
  void showSelectedPage();

  /// The system colour index the tab control's page is painted in.
  static int pageColour();

 private:
  const Placed* find(HWND hwnd) const;
  bool controlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool colourLabel(HDC dc, HWND label, LRESULT& result);
  bool colourList(HDC dc, HWND list, LRESULT& result);
  static bool highContrast();
  bool colourOnPage(HDC dc, HWND control, LRESULT& result);
  HBRUSH brushOf(const Rgb& colour);
  static LRESULT CALLBACK tabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR data);
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace profiler
