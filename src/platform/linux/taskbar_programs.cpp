/*
 * Counts the application classes a taskbar would show, by asking the X server for the window
 * manager's client list and then each listed window for its state, type, owner and class. The
 * environment is checked before libX11 is loaded and a display opened; a failure at any of these
 * steps leaves the count unknown. While the windows are queried a process-wide error handler
 * swallows X errors, and the former one is put back before the display is closed.
 */
#include "platform/linux/taskbar_programs.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/x11_libraries.h"

namespace profiler {
namespace {

// A window may close while it is being asked about; Xlib's default handler would end the
// program for the resulting BadWindow error.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Reads a property as a list of numbers; the list is empty when the property is missing, of
// another type or not of format 32.
std::vector<unsigned long> listProperty(const XlibLibrary& x, Display* display, Window window,
                                        Atom name, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  // Offset and length count 32-bit units, so at most 4096 items are read.
  if (x.XGetWindowProperty(display, window, name, 0, 4096, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
      data != nullptr) {
    // Format-32 properties come as an array of long, whatever the word size.
    if (format == 32) {
      const auto* items = reinterpret_cast<const unsigned long*>(data);
      values.assign(items, items + count);
    }
    x.XFree(data);
  }
  return values;
}

// A Wayland session usually sets DISPLAY too, for Xwayland, whose client list would lack the
// native Wayland windows.
bool isWaylandSession() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  return (wayland != nullptr && *wayland != '\0') ||
         (session != nullptr && std::strcmp(session, "wayland") == 0);
}

}  // namespace

std::optional<std::uint64_t> countTaskbarPrograms() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0' || isWaylandSession()) return std::nullopt;
  const XlibLibrary* x = xlibLibrary();
  if (x == nullptr) return std::nullopt;
  Display* display = x->XOpenDisplay(name);
  if (display == nullptr) return std::nullopt;
  XErrorHandler previous = x->XSetErrorHandler(&ignoreErrors);

  Window root = x->XDefaultRootWindow(display);
  Atom clientList = x->XInternAtom(display, "_NET_CLIENT_LIST", False);
  Atom state = x->XInternAtom(display, "_NET_WM_STATE", False);
  Atom skipTaskbar = x->XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
  Atom windowType = x->XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  std::set<unsigned long> hiddenTypes;
  for (const char* type :
       {"_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_SPLASH",
        "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_UTILITY"}) {
    hiddenTypes.insert(x->XInternAtom(display, type, False));
  }

  // Without the property there is no window manager list to count: the value is unknown.
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A length of 0 asks only for the property's type, yet Xlib still allocates a byte that has to
  // be freed.
  bool listed = x->XGetWindowProperty(display, root, clientList, 0, 0, False, XA_WINDOW,
                                      &actualType, &format, &count, &after, &data) == Success &&
                actualType == XA_WINDOW;
  if (data != nullptr) x->XFree(data);

  std::optional<std::uint64_t> result;
  // An existing but empty list gives 0, a missing one gives nothing.
  if (listed) {
    std::set<std::string> classes;
    for (unsigned long client : listProperty(*x, display, root, clientList, XA_WINDOW)) {
      Window window = static_cast<Window>(client);
      bool skipped = false;
      for (unsigned long atom : listProperty(*x, display, window, state, XA_ATOM)) {
        skipped = skipped || atom == skipTaskbar;
      }
      std::vector<unsigned long> types = listProperty(*x, display, window, windowType, XA_ATOM);
      // The types stand in the window's order of preference, so the first one decides.
      if (!types.empty() && hiddenTypes.count(types.front()) > 0) skipped = true;
      Window owner = 0;
      // A transient window, such as a dialog, belongs to another window and is not counted for
      // itself.
      if (x->XGetTransientForHint(display, window, &owner) != 0 && owner != 0) skipped = true;
      if (skipped) continue;
      XClassHint hint{};
      if (x->XGetClassHint(display, window, &hint) != 0) {
        // The set merges windows of one class: two terminals and a browser count as 2.
        if (hint.res_class != nullptr) classes.insert(hint.res_class);
        if (hint.res_name != nullptr) x->XFree(hint.res_name);
        if (hint.res_class != nullptr) x->XFree(hint.res_class);
      }
    }
    result = classes.size();
  }
  x->XSetErrorHandler(previous);
  x->XCloseDisplay(display);
  return result;
}

}  // namespace profiler
