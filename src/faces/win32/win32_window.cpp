#include "faces/win32/win32_window.h"

// Needs the types of windows.h above.
#include <commctrl.h>
#include <uxtheme.h>

#include <stdexcept>
#include <string>

#include "faces/win32/layout_font.h"
#include "faces/win32/wrapped_list.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

constexpr wchar_t kWindowClass[] = L"ComputerProfilerForm1";
constexpr int kIconResource = 1;
constexpr UINT_PTR kTabSubclassId = 1;

COLORREF colourOf(const Rgb& rgb) {
  return RGB(static_cast<BYTE>(rgb.red), static_cast<BYTE>(rgb.green), static_cast<BYTE>(rgb.blue));
}

bool registerWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
  // A program file without this icon resource falls back to the system's icon.
  if (wc.hIcon == nullptr)
    wc.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));    // IDI_APPLICATION
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // A window class takes a system colour number plus one in place of a brush, so there is no brush
  // to delete.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kWindowClass;
  return RegisterClassExW(&wc) != 0;
}

double screenDpi() {
  HDC screen = GetDC(nullptr);
  // Without a screen context 96 is assumed, the density at 100 % scaling.
  const double dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace

Win32Toolkit::Impl::~Impl() {
  if (window != nullptr && IsWindow(window)) DestroyWindow(window);
  for (HFONT f : fonts) DeleteObject(f);
  for (const auto& [colour, brush] : brushes) DeleteObject(brush);
}

void Win32Toolkit::Impl::createWindow(const FormLayout& layout) {
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX),
                            ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&init);
  instance = GetModuleHandleW(nullptr);
  // The static registers the class once per process; a second toolkit would otherwise fail on a
  // name already taken. A failure is remembered too, and each later call throws.
  static const bool registered = registerWindowClass(instance, &windowProc);
  if (!registered) throw std::runtime_error("the window class cannot be registered");

  dpi = screenDpi();
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // The layout's outer size is the window's, frame included; the tab control fills what the
  // frame leaves, unless its controls need more (placeTabControl): then the window grows.
  std::wstring caption = win32::wideFromUtf8(layout.caption);
  // The last argument, this, comes back in WM_NCCREATE, where windowProc() stores it with the
  // window.
  window = CreateWindowExW(0, kWindowClass, caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                           pixels(layout.outerWidth), pixels(layout.outerHeight), nullptr, nullptr,
                           instance, this);
  if (window == nullptr) throw std::runtime_error("the window cannot be created");
  RECT client{};
  GetClientRect(window, &client);
  tabPlace = placeTabControl(layout, client.right, client.bottom, dpi);
  if (tabPlace.clientWidth > client.right || tabPlace.clientHeight > client.bottom) {
    // AdjustWindowRectEx moves left and top below zero as it adds borders and caption, so the
    // outer size is the difference: edges at -3 and 643 around a client width of 640 make 646.
    RECT frame{0, 0, tabPlace.clientWidth, tabPlace.clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Made only now because font() scales by the dpi set above.
  windowFont = font(FontChoice{});
}

void Win32Toolkit::Impl::createTabControl(const FormLayout& layout) {
  // WS_EX_CONTROLPARENT lets the dialog manager step into the tab control's children; without it
  // the Tab key would not reach the controls on the pages.
  tab = CreateWindowExW(WS_EX_CONTROLPARENT, WC_TABCONTROLW, L"",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | TCS_MULTILINE, tabPlace.left,
                        tabPlace.top, tabPlace.width, tabPlace.height, window, nullptr, instance,
                        nullptr);
  if (tab == nullptr) throw std::runtime_error("the tab control cannot be created");
  SendMessageW(tab, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont), FALSE);
  for (size_t i = 0; i < layout.tabCaptions.size(); ++i) {
    std::wstring text = win32::wideFromUtf8(layout.tabCaptions[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  // The subclass sees what the page controls send to the tab control, and gets this object as its
  // reference data.
  SetWindowSubclass(tab, &tabProc, kTabSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void Win32Toolkit::Impl::destroyWindow() {
  if (window == nullptr || !IsWindow(window)) return;
  // Taken off first, so that messages the controls send while being destroyed no longer reach this
  // object through tabProc().
  if (tab != nullptr) RemoveWindowSubclass(tab, &tabProc, kTabSubclassId);
  DestroyWindow(window);
}

HFONT Win32Toolkit::Impl::font(const FontChoice& choice) {
  HFONT created = createFont(choice, dpi);
  // The list owns the font until the destructor deletes it; callers only borrow the handle.
  fonts.push_back(created);
  return created;
}

void Win32Toolkit::Impl::showSelectedPage() {
  const int selected = TabCtrl_GetCurSel(tab);
  for (const Placed& p : placed) {
    const bool shown = p.tab == selected && (!p.status || GetWindowTextLengthW(p.hwnd) > 0);
    ShowWindow(p.hwnd, shown ? SW_SHOW : SW_HIDE);
  }
}

const Win32Toolkit::Impl::Placed* Win32Toolkit::Impl::find(HWND hwnd) const {
  for (const Placed& p : placed) {
    if (p.hwnd == hwnd) return &p;
  }
  return nullptr;
}

// Messages the controls send to their parent, the tab control.
bool Win32Toolkit::Impl::controlMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT& result) {
  HWND from = reinterpret_cast<HWND>(lParam);
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        if (auto it = buttonsByHandle.find(from); it != buttonsByHandle.end()) {
          it->second->clicked();
          result = 0;
          return true;
        }
      } else if (HIWORD(wParam) == CBN_SELCHANGE) {
        if (auto it = combosByHandle.find(from); it != combosByHandle.end()) {
          it->second->userChanged();
          result = 0;
          return true;
        }
      }
      return false;
    case WM_CTLCOLORSTATIC:
      return colourLabel(reinterpret_cast<HDC>(wParam), from, result) ||
             colourOnPage(reinterpret_cast<HDC>(wParam), from, result);
    case WM_CTLCOLORLISTBOX:
      return colourList(reinterpret_cast<HDC>(wParam), from, result);
    case WM_MEASUREITEM:
      result = TRUE;
      return measureWrappedItem(tab, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_DRAWITEM:
      result = TRUE;
      return drawWrappedItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    default:
      return false;
  }
}

bool Win32Toolkit::Impl::colourLabel(HDC dc, HWND label, LRESULT& result) {
  const Placed* p = find(label);
  if (p == nullptr || !p->label) return false;
  // Labels are transparent over the tab's page, as in the original window; a label whose colours
  // the layout fixes paints its own background, in both colours of the pair or, under a high
  // contrast theme, in neither.
  const bool paired = p->foreground && p->background && !highContrast();
  if (paired) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, colourOf(*p->background));
    SetTextColor(dc, colourOf(*p->foreground));
    result = reinterpret_cast<LRESULT>(brushOf(*p->background));
    return true;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(pageColour() == COLOR_WINDOW ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
  return true;
}

bool Win32Toolkit::Impl::colourList(HDC dc, HWND list, LRESULT& result) {
  const Placed* p = find(list);
  // Under a high contrast theme the system's colours win.
  if (p == nullptr || !p->foreground || !p->background || highContrast()) return false;
  SetBkColor(dc, colourOf(*p->background));
  SetTextColor(dc, colourOf(*p->foreground));
  result = reinterpret_cast<LRESULT>(brushOf(*p->background));
  return true;
}

int Win32Toolkit::Impl::pageColour() {
  // A themed tab control's page is the window colour; a classic one's the face colour.
  return IsAppThemed() != FALSE ? COLOR_WINDOW : COLOR_BTNFACE;
}

bool Win32Toolkit::Impl::colourOnPage(HDC dc, HWND control, LRESULT& result) {
  // A check box and a read-only edit are painted in the dialog's face colour unless told: on a
  // themed page that is a grey strip. They take the page's own colour, and its text colour.
  if (find(control) == nullptr) return false;
  SetBkColor(dc, GetSysColor(pageColour()));
  SetTextColor(dc, GetSysColor(pageColour() == COLOR_WINDOW ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  result = reinterpret_cast<LRESULT>(GetSysColorBrush(pageColour()));
  return true;
}

bool Win32Toolkit::Impl::highContrast() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) != FALSE &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

HBRUSH Win32Toolkit::Impl::brushOf(const Rgb& colour) {
  const COLORREF wanted = colourOf(colour);
  auto it = brushes.find(wanted);
  if (it == brushes.end()) it = brushes.emplace(wanted, CreateSolidBrush(wanted)).first;
  return it->second;
}

LRESULT CALLBACK Win32Toolkit::Impl::tabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Impl*>(data);
  LRESULT result = 0;
  if (self != nullptr && self->controlMessage(message, wParam, lParam, result)) return result;
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32Toolkit::Impl::windowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (self != nullptr && header->hwndFrom == self->tab && header->code == TCN_SELCHANGE) {
        if (self->tabs) self->tabs->changed();
        return 0;
      }
      break;
    }
    case WM_ACTIVATE:
      // What had the focus keeps it over a switch to another window and back; the first time,
      // the layout's first control takes it, so that what the user types goes there.
      if (self != nullptr) {
        if (LOWORD(wParam) == WA_INACTIVE) {
          HWND had = GetFocus();
          if (had != nullptr && IsChild(hwnd, had) != FALSE) self->focus = had;
        } else if (self->focus != nullptr && IsWindow(self->focus) != FALSE) {
          SetFocus(self->focus);
          return 0;
        }
      }
      break;
    case WM_SETCURSOR:
      // Asked by the control under the mouse first, which hands it to its parents: the wait
      // cursor over the whole client area while a run is going on.
      if (self != nullptr && self->busy && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
        return TRUE;
      }
      break;
    case WM_TIMER:
      if (self != nullptr && wParam == kLongWaitTimer) {
        KillTimer(hwnd, kLongWaitTimer);
        std::function<void()> longWait = std::move(self->longWait);
        self->longWait = nullptr;
        if (longWait) longWait();
        return 0;
      }
      break;
    case WM_CLOSE:
      if (self != nullptr && self->busy) {
        // The run stops first; setBusy(false) closes the window then.
        self->closeWanted = true;
        return 0;
      }
      break;
    case WM_DESTROY:
      if (self != nullptr) {
        if (self->running) PostQuitMessage(0);
        self->window = nullptr;
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace profiler
