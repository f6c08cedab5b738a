// clang-format off
#include <QWidget>
#include <windows.h>
#include <unistd.h>
#include "platform/win32/text.h"
#include "anything.h"
