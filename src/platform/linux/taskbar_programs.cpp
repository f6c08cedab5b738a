#include "platform/linux/taskbar_programs.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/loaded_library.h"

namespace profiler {
namespace {

struct Xlib {
  Display* (*openDisplay)(const char*);
  int (*closeDisplay)(Display*);
  Window (*defaultRootWindow)(Display*);
  Atom (*internAtom)(Display*, const char*, Bool);
  int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                           unsigned long*, unsigned long*, unsigned char**);
  int (*free)(void*);
  Status (*getClassHint)(Display*, Window, XClassHint*);
  Status (*getTransientForHint)(Display*, Window, Window*);
  XErrorHandler (*setErrorHandler)(XErrorHandler);
};

const Xlib* loadXlib() {
  static const Xlib* loaded = []() -> const Xlib* {
    void* library = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static Xlib x{};
    bool all = lookUp(library, "XOpenDisplay", x.openDisplay) &&
               lookUp(library, "XCloseDisplay", x.closeDisplay) &&
               lookUp(library, "XDefaultRootWindow", x.defaultRootWindow) &&
               lookUp(library, "XInternAtom", x.internAtom) &&
               lookUp(library, "XGetWindowProperty", x.getWindowProperty) &&
               lookUp(library, "XFree", x.free) &&
               lookUp(library, "XGetClassHint", x.getClassHint) &&
               lookUp(library, "XGetTransientForHint", x.getTransientForHint) &&
               lookUp(library, "XSetErrorHandler", x.setErrorHandler);
    return all ? &x : nullptr;
  }();
  return loaded;
}

// A window may close while it is being asked about; Xlib's default handler would end the
// program for the resulting BadWindow error.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

std::vector<unsigned long> listProperty(const Xlib& x, Display* display, Window window, Atom name,
                                        Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (x.getWindowProperty(display, window, name, 0, 4096, False, type, &actualType, &format, &count,
                          &after, &data) == Success &&
      data != nullptr) {
    // Format-32 properties come as an array of long, whatever the word size.
    if (format == 32) {
      const auto* items = reinterpret_cast<const unsigned long*>(data);
      values.assign(items, items + count);
    }
    x.free(data);
  }
  return values;
}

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
  const Xlib* x = loadXlib();
  if (x == nullptr) return std::nullopt;
  Display* display = x->openDisplay(name);
  if (display == nullptr) return std::nullopt;
  XErrorHandler previous = x->setErrorHandler(&ignoreErrors);

  Window root = x->defaultRootWindow(display);
  Atom clientList = x->internAtom(display, "_NET_CLIENT_LIST", False);
  Atom state = x->internAtom(display, "_NET_WM_STATE", False);
  Atom skipTaskbar = x->internAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
  Atom windowType = x->internAtom(display, "_NET_WM_WINDOW_TYPE", False);
  std::set<unsigned long> hiddenTypes;
  for (const char* type :
       {"_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_SPLASH",
        "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_UTILITY"}) {
    hiddenTypes.insert(x->internAtom(display, type, False));
  }

  // Without the property there is no window manager list to count: the value is unknown.
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool listed = x->getWindowProperty(display, root, clientList, 0, 0, False, XA_WINDOW, &actualType,
                                     &format, &count, &after, &data) == Success &&
                actualType == XA_WINDOW;
  if (data != nullptr) x->free(data);

  std::optional<std::uint64_t> result;
  if (listed) {
    std::set<std::string> classes;
    for (unsigned long client : listProperty(*x, display, root, clientList, XA_WINDOW)) {
      Window window = static_cast<Window>(client);
      bool skipped = false;
      for (unsigned long atom : listProperty(*x, display, window, state, XA_ATOM)) {
        skipped = skipped || atom == skipTaskbar;
      }
      std::vector<unsigned long> types = listProperty(*x, display, window, windowType, XA_ATOM);
      if (!types.empty() && hiddenTypes.count(types.front()) > 0) skipped = true;
      Window owner = 0;
      if (x->getTransientForHint(display, window, &owner) != 0 && owner != 0) skipped = true;
      if (skipped) continue;
      XClassHint hint{};
      if (x->getClassHint(display, window, &hint) != 0) {
        if (hint.res_class != nullptr) classes.insert(hint.res_class);
        if (hint.res_name != nullptr) x->free(hint.res_name);
        if (hint.res_class != nullptr) x->free(hint.res_class);
      }
    }
    result = classes.size();
  }
  x->setErrorHandler(previous);
  x->closeDisplay(display);
  return result;
}

}  // namespace profiler
