// clang-format off
#include "platform/win32/text.h"
#include <windows.h>
#include "platform/linux/read_file.h"
