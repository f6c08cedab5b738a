#pragma once
// A list box whose items wrap at its width instead of running behind its edge: drawn by its
// parent, each item as tall as its lines. Its parent hands these the two messages it is sent.

#include <windows.h>

namespace profiler {

/// The list box style that makes one.
inline constexpr DWORD kWrappedListStyle = LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;

/// WM_MEASUREITEM from a child of `parent`: the item's height for its lines. False when the
/// message is not from a wrapped list.
bool measureWrappedItem(HWND parent, MEASUREITEMSTRUCT& item);

/// WM_DRAWITEM: the item drawn in the system's colours. False when not from a wrapped list.
bool drawWrappedItem(const DRAWITEMSTRUCT& item);

}  // namespace profiler
