# Shared part of the MinGW-w64 toolchain files: the including file sets PROFILER_MINGW_TRIPLE
# (i686-w64-mingw32 or x86_64-w64-mingw32) and PROFILER_WINE_ARCH (win32 or win64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

# The -posix thread model: the -win32 one has no std::mutex, which GoogleTest needs.
set(CMAKE_C_COMPILER ${PROFILER_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PROFILER_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PROFILER_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PROFILER_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: a missing libstdc++ or winpthread DLL makes Wine end the program with code 53
# and no message, and a user's machine has neither.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest (and test discovery) run the programs through Wine, with a prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/wine-run;${PROFILER_WINE_ARCH};${CMAKE_BINARY_DIR}/wine-prefix")
