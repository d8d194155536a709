# SPDX-License-Identifier: GPL-3.0-or-later
# Windows x86-64 with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix), the
# programs linked statically so that they need no MinGW runtime DLL, and run
# through wine where the build runs them (tests, test discovery).
#   cmake --preset windows
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-compilers.cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(WINE_PROGRAM NAMES wine wine64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
