#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The core, the command-line companion and their tests cross-built for Linux
# ARM64 (software extended backend) and run under qemu-aarch64; then
# lignomat-cli --batch of the ARM64 build against the native x86 build on
# generated cases, both separators: the bytes must be the same.
#
# Left out under emulation, for time only (the native and software x86 suites
# run them): the tests labelled "slow", the exhaustive comparisons of the
# fast searches with the literal ones and of the trial sequence with
# stepping.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh g++-aarch64-linux-gnu qemu-user python3 zlib1g-dev:arm64

# zlib for ARM64 is Debian's multiarch package, outside the cross root: its
# headers (the same for every architecture) are shown alone, not the whole
# of /usr/include, and its library is linked statically.
mkdir -p build/arm64-zlib
ln -sf /usr/include/zlib.h /usr/include/zconf.h build/arm64-zlib/
# The date library's time zones have no package for the cross root: their
# source is compiled in, reading the host's zone files under qemu.
cmake --preset arm64 -DZLIB_INCLUDE_DIR="$PWD/build/arm64-zlib" \
  -DZLIB_LIBRARY=/usr/lib/aarch64-linux-gnu/libz.a -DLIGNOMAT_DATE_SOURCE="$(scripts/date-source.sh)" >/dev/null
cmake --build --preset arm64
cmake --preset dev >/dev/null
cmake --build --preset dev --target lignomat-cli

ctest --preset arm64 -j "$(nproc)" --label-exclude slow

scripts/compare-batch.sh build/arm64 qemu-aarch64 -L /usr/aarch64-linux-gnu build/arm64/cli/lignomat-cli
