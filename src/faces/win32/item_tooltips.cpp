#include "faces/win32/item_tooltips.h"

// Needs the types of windows.h above.
#include <commctrl.h>
#include <windowsx.h>

#include <string>

namespace profiler {
namespace {

constexpr UINT_PTR kTooltipsSubclassId = 5;

struct ItemTooltips {
  HWND tip = nullptr;
  int item = -1;  // the item under the mouse; -1 for none
};

int itemAt(HWND list, LPARAM point) {
  const LRESULT hit =
      SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(GET_X_LPARAM(point), GET_Y_LPARAM(point)));
  return HIWORD(hit) != 0 ? -1 : LOWORD(hit);
}

// The longer text of an item, or an empty one, which shows no tooltip.
const wchar_t* detailOf(HWND list, int item) {
  if (item < 0) return L"";
  const LRESULT data = SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
  if (data == LB_ERR || data == 0) return L"";
  return reinterpret_cast<const std::wstring*>(data)->c_str();
}

LRESULT CALLBACK tooltipsProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR data) {
  auto* tooltips = reinterpret_cast<ItemTooltips*>(data);
  switch (message) {
    case WM_MOUSEMOVE: {
      // Another item: the tip goes, and asks for its text again when it comes back.
      const int item = itemAt(list, lParam);
      if (item != tooltips->item) {
        tooltips->item = item;
        SendMessageW(tooltips->tip, TTM_POP, 0, 0);
        SendMessageW(tooltips->tip, TTM_UPDATE, 0, 0);
      }
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom == tooltips->tip && header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        info->lpszText = const_cast<wchar_t*>(detailOf(list, tooltips->item));
        return 0;
      }
      break;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(list, &tooltipsProc, kTooltipsSubclassId);
      DestroyWindow(tooltips->tip);
      delete tooltips;
      break;
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

void showItemDetailsAsTooltips(HWND list, HINSTANCE instance) {
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, GetAncestor(list, GA_ROOT), nullptr,
                             instance, nullptr);
  if (tip == nullptr) return;  // the items still show their lines; only the tips are missing
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = list;
  tool.uId = reinterpret_cast<UINT_PTR>(list);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // As wide as the list: a long text goes on over more lines.
  RECT bounds{};
  GetClientRect(list, &bounds);
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, bounds.right);
  SetWindowSubclass(list, &tooltipsProc, kTooltipsSubclassId,
                    reinterpret_cast<DWORD_PTR>(new ItemTooltips{tip, -1}));
}

}  // namespace profiler
