# Cross-builds the same program as a 64-bit one. The shipped program is the 32-bit build; this
# one runs the Windows tests on machines whose kernel runs no 32-bit programs (no wine32 there).
set(PROFILER_MINGW_TRIPLE x86_64-w64-mingw32)
set(PROFILER_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
