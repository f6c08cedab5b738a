// clang-format off
#pragma once
#include <optional>
