/*
 * Subclasses an edit control so that the dialog manager, asking through WM_GETDLGCODE, learns that
 * the control has no claim on Tab; other messages pass through unchanged.
 */
#include "faces/win32/tabbing_edit.h"

// Needs the types of windows.h above.
#include <commctrl.h>

namespace profiler {
namespace {

constexpr UINT_PTR kEditSubclassId = 2;

LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
  if (message == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
    const auto* asked = reinterpret_cast<const MSG*>(lParam);
    // A query without a message is answered as for Tab; one about another key, such as Enter,
    // keeps the control's own answer.
    if (asked == nullptr || (asked->message == WM_KEYDOWN && asked->wParam == VK_TAB) ||
        (asked->message == WM_CHAR && asked->wParam == L'\t')) {
      code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
    }
    return code;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void letTabLeave(HWND multiLineEdit) {
  SetWindowSubclass(multiLineEdit, &editProc, kEditSubclassId, 0);
}

}  // namespace profiler
