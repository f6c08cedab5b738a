// clang-format off
#include "app/form.h"
#include "app/version.h"
#include "sysinfo/values.h"
#include "inventory/bios.h"
#include "toolkit/toolkit.h"
#include "platform/platform.h"
#include "platform/linux/read_file.h"
#include "faces/qt/qt_toolkit.h"
#include <nlohmann/json.hpp>
