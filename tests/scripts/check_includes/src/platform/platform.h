// clang-format off
#pragma once
#include "platform/registry/registry.h"
#include "platform/registry/registry_posix.h"
