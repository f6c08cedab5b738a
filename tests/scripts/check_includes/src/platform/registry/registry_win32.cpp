// clang-format off
#include "platform/registry/registry_win32.h"
#include <Windows.h>
#include <wbemidl.h>
#include "platform/win32/text.h"
#include <stdio.h>
#include <unistd.h>
#include "platform/linux/read_file.h"
