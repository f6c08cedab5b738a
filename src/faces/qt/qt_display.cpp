/*
 * Reports the primary screen's size, colour depth and refresh rate through Qt, or a failure when
 * there is no real screen to ask.
 */
#include "faces/qt/qt_display.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace profiler {

Expected<DisplayMode> QtDisplay::currentMode() {
  QString platformName = QGuiApplication::platformName();
  if (platformName == "offscreen" || platformName == "minimal") {
    return failure(ErrorKind::NotSupported,
                   "the " + platformName.toStdString() + " platform has no real screen");
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return failure(ErrorKind::NotFound, "no primary screen");
  // Physical pixels, as Windows reports the display mode.
  double ratio = screen->devicePixelRatio();
  DisplayMode mode;
  // Qt's geometry is in scaled units: 1536 wide at a ratio of 1.25 gives 1920 physical pixels.
  mode.width = static_cast<std::uint32_t>(std::lround(screen->geometry().width() * ratio));
  mode.height = static_cast<std::uint32_t>(std::lround(screen->geometry().height() * ratio));
  mode.bitsPerPixel = static_cast<std::uint32_t>(screen->depth());
  // Rounded to whole hertz: 59.94 becomes 60.
  mode.refreshHz = static_cast<std::uint32_t>(std::lround(screen->refreshRate()));
  return mode;
}

}  // namespace profiler
