#include "platform/display/display_posix.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>

#include "platform/linux/loaded_library.h"

namespace profiler {
namespace {

// The few Xlib and XRandR calls the mode needs, looked up at run time.
struct DisplayLibraries {
  ::Display* (*openDisplay)(const char*) = nullptr;
  int (*closeDisplay)(::Display*) = nullptr;
  int (*defaultScreen)(::Display*) = nullptr;
  int (*displayWidth)(::Display*, int) = nullptr;
  int (*displayHeight)(::Display*, int) = nullptr;
  int (*defaultDepth)(::Display*, int) = nullptr;
  Window (*rootWindow)(::Display*, int) = nullptr;
  XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
  // XRandR; all null when libXrandr is missing.
  XRRScreenResources* (*screenResources)(::Display*, Window) = nullptr;
  void (*freeScreenResources)(XRRScreenResources*) = nullptr;
  RROutput (*outputPrimary)(::Display*, Window) = nullptr;
  XRROutputInfo* (*outputInfo)(::Display*, XRRScreenResources*, RROutput) = nullptr;
  void (*freeOutputInfo)(XRROutputInfo*) = nullptr;
  XRRCrtcInfo* (*crtcInfo)(::Display*, XRRScreenResources*, RRCrtc) = nullptr;
  void (*freeCrtcInfo)(XRRCrtcInfo*) = nullptr;
};

const DisplayLibraries* loadDisplayLibraries() {
  static const DisplayLibraries* loaded = []() -> const DisplayLibraries* {
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xlib == nullptr) return nullptr;
    static DisplayLibraries x;
    bool core = lookUp(xlib, "XOpenDisplay", x.openDisplay) &&
                lookUp(xlib, "XCloseDisplay", x.closeDisplay) &&
                lookUp(xlib, "XDefaultScreen", x.defaultScreen) &&
                lookUp(xlib, "XDisplayWidth", x.displayWidth) &&
                lookUp(xlib, "XDisplayHeight", x.displayHeight) &&
                lookUp(xlib, "XDefaultDepth", x.defaultDepth) &&
                lookUp(xlib, "XRootWindow", x.rootWindow) &&
                lookUp(xlib, "XSetErrorHandler", x.setErrorHandler);
    if (!core) return nullptr;
    if (void* xrandr = ::dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL)) {
      DisplayLibraries r = x;
      bool all = lookUp(xrandr, "XRRGetScreenResourcesCurrent", r.screenResources) &&
                 lookUp(xrandr, "XRRFreeScreenResources", r.freeScreenResources) &&
                 lookUp(xrandr, "XRRGetOutputPrimary", r.outputPrimary) &&
                 lookUp(xrandr, "XRRGetOutputInfo", r.outputInfo) &&
                 lookUp(xrandr, "XRRFreeOutputInfo", r.freeOutputInfo) &&
                 lookUp(xrandr, "XRRGetCrtcInfo", r.crtcInfo) &&
                 lookUp(xrandr, "XRRFreeCrtcInfo", r.freeCrtcInfo);
      if (all) x = r;
    }
    return &x;
  }();
  return loaded;
}

// A server without XRandR answers its calls with an error; Xlib's default handler would end the
// program for it.
int ignoreErrors(::Display*, XErrorEvent*) { return 0; }

// The CRTC that shows the primary output, or else the first one showing a mode.
RRCrtc primaryCrtc(const DisplayLibraries& x, ::Display* display, Window root,
                   XRRScreenResources* resources) {
  if (RROutput primary = x.outputPrimary(display, root); primary != None) {
    if (XRROutputInfo* output = x.outputInfo(display, resources, primary)) {
      RRCrtc crtc = output->crtc;
      x.freeOutputInfo(output);
      if (crtc != None) return crtc;
    }
  }
  for (int i = 0; i < resources->ncrtc; ++i) {
    XRRCrtcInfo* info = x.crtcInfo(display, resources, resources->crtcs[i]);
    if (info == nullptr) continue;
    bool showing = info->mode != None;
    x.freeCrtcInfo(info);
    if (showing) return resources->crtcs[i];
  }
  return None;
}

// Fills the mode's size and refresh from the primary CRTC; false when XRandR cannot tell.
bool readRandrMode(const DisplayLibraries& x, ::Display* display, Window root, DisplayMode& mode) {
  if (x.screenResources == nullptr) return false;
  XRRScreenResources* resources = x.screenResources(display, root);
  if (resources == nullptr) return false;
  bool found = false;
  if (RRCrtc crtc = primaryCrtc(x, display, root, resources); crtc != None) {
    if (XRRCrtcInfo* info = x.crtcInfo(display, resources, crtc)) {
      for (int i = 0; i < resources->nmode && info->mode != None; ++i) {
        const XRRModeInfo& line = resources->modes[i];
        if (line.id != info->mode) continue;
        mode.width = info->width;
        mode.height = info->height;
        mode.refreshHz = refreshRateOf(line.dotClock, line.hTotal, line.vTotal,
                                       (line.modeFlags & RR_DoubleScan) != 0,
                                       (line.modeFlags & RR_Interlace) != 0);
        found = true;
        break;
      }
      x.freeCrtcInfo(info);
    }
  }
  x.freeScreenResources(resources);
  return found;
}

}  // namespace

std::uint32_t refreshRateOf(std::uint64_t dotClock, std::uint32_t hTotal, std::uint32_t vTotal,
                            bool doubleScan, bool interlace) {
  std::uint64_t lines = vTotal;
  if (doubleScan) lines *= 2;
  std::uint64_t pixelsPerFrame = std::uint64_t{hTotal} * lines;
  if (interlace) dotClock *= 2;  // two fields a frame: the rate counts fields
  if (pixelsPerFrame == 0) return 0;
  return static_cast<std::uint32_t>((dotClock + pixelsPerFrame / 2) / pixelsPerFrame);
}

Expected<DisplayMode> PosixDisplay::currentMode() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    return failure(ErrorKind::NotSupported, "DISPLAY is not set: no screen to evaluate");
  }
  const DisplayLibraries* x = loadDisplayLibraries();
  if (x == nullptr) return failure(ErrorKind::NotSupported, "libX11.so.6 could not be loaded");
  ::Display* display = x->openDisplay(name);
  if (display == nullptr) {
    return failure(ErrorKind::NotFound, std::string("the X display ") + name + " did not open");
  }
  XErrorHandler previous = x->setErrorHandler(ignoreErrors);
  int screen = x->defaultScreen(display);
  DisplayMode mode;
  mode.width = static_cast<std::uint32_t>(x->displayWidth(display, screen));
  mode.height = static_cast<std::uint32_t>(x->displayHeight(display, screen));
  mode.bitsPerPixel = static_cast<std::uint32_t>(x->defaultDepth(display, screen));
  readRandrMode(*x, display, x->rootWindow(display, screen), mode);
  x->setErrorHandler(previous);
  x->closeDisplay(display);
  return mode;
}

}  // namespace profiler
