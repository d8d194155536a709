# SPDX-License-Identifier: GPL-3.0-or-later
# Linux ARM64 with Debian's cross compiler (g++-aarch64-linux-gnu), run
# through qemu-aarch64 (Debian's qemu-user) with the cross libraries as its
# root where the build runs its programs (tests, test discovery). long double
# is a 128-bit quad there, so the software extended backend is used.
#
# Linked dynamically, as Linux programs are: a statically linked glibc cannot
# load the system's locales (newlocale accepts fr_FR.UTF-8 and answers with
# the C locale's "."), which would lose the user's decimal separator.
#   cmake --preset arm64
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
