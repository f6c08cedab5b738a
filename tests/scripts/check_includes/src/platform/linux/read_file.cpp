// clang-format off
#include "platform/linux/read_file.h"
#include <fcntl.h>
#include "platform/registry/registry.h"
#include "platform/registry/registry_posix.h"
#include <shlobj.h>
