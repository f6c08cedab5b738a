// clang-format off
#include "platform/registry/registry_posix.h"
#include <sys/stat.h>
#include <alsa/asoundlib.h>
#include <cups/cups.h>
#include <X11/Xlib.h>
#include "platform/linux/read_file.h"
#include <windows.h>
#include "platform/win32/text.h"
#include "platform/registry/registry_win32.h"
