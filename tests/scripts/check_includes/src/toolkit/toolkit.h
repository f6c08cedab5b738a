// clang-format off
#pragma once
#include "common/format.h"
#include "app/form.h"
#include <QWidget>
