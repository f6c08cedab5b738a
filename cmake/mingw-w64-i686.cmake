# Cross-builds the 32-bit Windows program with MinGW-w64:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(PROFILER_MINGW_TRIPLE i686-w64-mingw32)
set(PROFILER_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
