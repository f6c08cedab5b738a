// clang-format off
#include "faces/choice.h"
#include "app/form.h"
#include "toolkit/toolkit.h"
#include <unistd.h>
#include <windows.h>
#include "faces/qt/qt_toolkit.h"
