// clang-format off
#include "sysinfo/values.h"
#include "common/format.h"
#include "toolkit/toolkit.h"
#include "platform/registry/registry.h"
#include "platform/platform.h"
#include "platform/registry/registry_posix.h"
#include "platform/win32/text.h"
#include "report/labels.h"
#include "inventory/bios.h"
#include "app/form.h"
#include "values.h"
#include <QString>
#include <nlohmann/json.hpp>
