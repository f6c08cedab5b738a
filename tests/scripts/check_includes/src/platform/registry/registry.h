// clang-format off
#pragma once
#include <string>
#include "common/expected.h"
#include <windows.h>
#include "platform/linux/read_file.h"
