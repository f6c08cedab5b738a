/*
 * Reads the primary display's mode over an X connection of its own. currentMode first fills the
 * mode from the core screen values, then readRandrMode replaces size and refresh if XRandR can
 * tell. primaryCrtc chooses which CRTC to read, and refreshRateOf turns its timings into hertz.
 * The error handler set by currentMode must be in place during the XRandR calls.
 */
#include "platform/display/display_posix.h"

#include <cstdlib>

#include "platform/linux/x11_libraries.h"

namespace profiler {
namespace {

// A server without XRandR answers its calls with an error; Xlib's default handler would end the
// program for it.
int ignoreErrors(::Display*, XErrorEvent*) { return 0; }

// The CRTC that shows the primary output, or else the first one showing a mode.
RRCrtc primaryCrtc(const XrandrLibrary& x, ::Display* display, Window root,
                   XRRScreenResources* resources) {
  if (RROutput primary = x.XRRGetOutputPrimary(display, root); primary != None) {
    if (XRROutputInfo* output = x.XRRGetOutputInfo(display, resources, primary)) {
      RRCrtc crtc = output->crtc;
      x.XRRFreeOutputInfo(output);
      // A primary output that is switched off has no CRTC, so the search below still gets its
      // turn.
      if (crtc != None) return crtc;
    }
  }
  for (int i = 0; i < resources->ncrtc; ++i) {
    XRRCrtcInfo* info = x.XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
    if (info == nullptr) continue;
    // The flag is taken before info is freed; the id returned below belongs to resources and is
    // still valid.
    bool showing = info->mode != None;
    x.XRRFreeCrtcInfo(info);
    if (showing) return resources->crtcs[i];
  }
  return None;
}

// Fills the mode's size and refresh from the primary CRTC; false when XRandR cannot tell.
bool readRandrMode(const XrandrLibrary* randr, ::Display* display, Window root, DisplayMode& mode) {
  if (randr == nullptr) return false;
  const XrandrLibrary& x = *randr;
  // The Current variant returns what the server already knows, without the slow polling of the
  // hardware.
  XRRScreenResources* resources = x.XRRGetScreenResourcesCurrent(display, root);
  if (resources == nullptr) return false;
  bool found = false;
  if (RRCrtc crtc = primaryCrtc(x, display, root, resources); crtc != None) {
    if (XRRCrtcInfo* info = x.XRRGetCrtcInfo(display, resources, crtc)) {
      // The CRTC names its mode only by id, so the timings are looked up in resources. A CRTC
      // without a mode skips the loop and leaves the caller's values alone.
      for (int i = 0; i < resources->nmode && info->mode != None; ++i) {
        const XRRModeInfo& line = resources->modes[i];
        if (line.id != info->mode) continue;
        // The CRTC's size includes rotation, which the mode line's does not: 1920 by 1080 turned a
        // quarter reads 1080 by 1920.
        mode.width = info->width;
        mode.height = info->height;
        mode.refreshHz = refreshRateOf(line.dotClock, line.hTotal, line.vTotal,
                                       (line.modeFlags & RR_DoubleScan) != 0,
                                       (line.modeFlags & RR_Interlace) != 0);
        found = true;
        break;
      }
      x.XRRFreeCrtcInfo(info);
    }
  }
  x.XRRFreeScreenResources(resources);
  return found;
}

}  // namespace

std::uint32_t refreshRateOf(std::uint64_t dotClock, std::uint32_t hTotal, std::uint32_t vTotal,
                            bool doubleScan, bool interlace) {
  std::uint64_t lines = vTotal;
  if (doubleScan) lines *= 2;
  std::uint64_t pixelsPerFrame = std::uint64_t{hTotal} * lines;
  // A clock of 74250000 with totals of 2200 by 1125 gives 60 this way, not 30.
  if (interlace) dotClock *= 2;  // two fields a frame: the rate counts fields
  if (pixelsPerFrame == 0) return 0;
  // Adding half the divisor rounds to nearest: 148351648 over 2475000 is 59.94 and becomes 60.
  return static_cast<std::uint32_t>((dotClock + pixelsPerFrame / 2) / pixelsPerFrame);
}

Expected<DisplayMode> PosixDisplay::currentMode() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    return failure(ErrorKind::NotSupported, "DISPLAY is not set: no screen to evaluate");
  }
  const XlibLibrary* x = xlibLibrary();
  if (x == nullptr) return failure(ErrorKind::NotSupported, "libX11.so.6 could not be loaded");
  ::Display* display = x->XOpenDisplay(name);
  if (display == nullptr) {
    return failure(ErrorKind::NotFound, std::string("the X display ") + name + " did not open");
  }
  // Xlib has one handler for the whole process, not one per connection, so the former one is kept
  // and put back.
  XErrorHandler previous = x->XSetErrorHandler(ignoreErrors);
  int screen = x->XDefaultScreen(display);
  DisplayMode mode;
  // These values describe the whole X screen, which can span several monitors.
  mode.width = static_cast<std::uint32_t>(x->XDisplayWidth(display, screen));
  mode.height = static_cast<std::uint32_t>(x->XDisplayHeight(display, screen));
  mode.bitsPerPixel = static_cast<std::uint32_t>(x->XDefaultDepth(display, screen));
  // The result can be ignored because a false return leaves mode untouched, with refreshHz still
  // 0.
  readRandrMode(xrandrLibrary(), display, x->XRootWindow(display, screen), mode);
  x->XSetErrorHandler(previous);
  x->XCloseDisplay(display);
  return mode;
}

}  // namespace profiler
