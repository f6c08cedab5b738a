// clang-format off
#pragma once
#include <string>
#include <cstdint>
#include "common/expected.h"
#include <unistd.h>
#include "toolkit/toolkit.h"
#include <stdio.h>
