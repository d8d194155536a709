# SPDX-License-Identifier: GPL-3.0-or-later
# The compilers for building Qt itself for Windows x86-64 (scripts/qt-windows.sh):
# Debian's MinGW-w64 with POSIX threads, nothing else, so that Qt's own build
# finds its host tools through QT_HOST_PATH and nothing of the host.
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
