#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer harnesses (preset "fuzz": clang with the address and
# undefined-behaviour sanitizers) and runs each for SECONDS seconds (60 by
# default), starting from the seed corpora in fuzz/corpus. What a run finds
# stays in build/fuzz/corpus for the next run; a broken property or a
# sanitizer report stops the script with the input that caused it.
#   scripts/fuzz.sh            # about a minute each
#   scripts/fuzz.sh 3600       # an hour each
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/setup-deps.sh clang libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
# The harnesses are those fuzz/CMakeLists.txt builds.
for program in build/fuzz/fuzz/fuzz_*; do
  harness="${program##*/fuzz_}"
  corpus="build/fuzz/corpus/$harness"
  mkdir -p "$corpus"
  echo "== $harness ($seconds s)"
  log="build/fuzz/$harness.log"
  status=0
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/$harness-" "$corpus" "fuzz/corpus/$harness" >"$log" 2>&1 ||
    status=$?
  grep -E "^stat::(number_of_executed_units|new_units_added)|ERROR|property broken|SUMMARY" "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 30 "$log"
    exit "$status"
  fi
done
