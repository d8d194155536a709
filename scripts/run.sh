#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing for running (not the test stack), builds the
# optimised program (without tests or benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --run
cmake --preset run >/dev/null
cmake --build --preset run
exec build/run/app/lignomat "$@"
