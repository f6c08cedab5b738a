// clang-format off
#pragma once
#include <string>
#include "common/expected.h"
#include "platform/registry/registry.h"
#include "report/banner.h"
#include "toolkit/toolkit.h"
#include "sysinfo/values.h"
