// clang-format off
#include "inventory/bios.h"
#include <vector>
#  include   <pthread.h>
#include HEADER_NAME
