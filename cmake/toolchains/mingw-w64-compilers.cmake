# SPDX-License-Identifier: GPL-3.0-or-later
# Windows x86-64 with Debian's MinGW-w64 (POSIX threads), and nothing of the
# host: the toolchain of Qt's own build for Windows (scripts/qt-windows.sh,
# whose cache key is this file's settings; its host tools come through
# QT_HOST_PATH), and the base of the project's (x86_64-w64-mingw32.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Headers and libraries of the Windows target only: a host library found in
# /usr (Vulkan's headers, say) must not leak into the cross build.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
