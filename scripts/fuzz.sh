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
# One harness for its time; its log's summary, and its tail when it fails.
run() {
  local program="$1" harness="${1##*/fuzz_}" status=0
  local corpus="build/fuzz/corpus/$harness" log="build/fuzz/$harness.log"
  mkdir -p "$corpus"
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/$harness-" "$corpus" "fuzz/corpus/$harness" >"$log" 2>&1 ||
    status=$?
  echo "== $harness ($seconds s)"
  grep -E "^stat::(number_of_executed_units|new_units_added)|ERROR|property broken|SUMMARY" "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 30 "$log"
    return "$status"
  fi
}
# The harnesses are those fuzz/CMakeLists.txt builds, one per core at a
# time, each for the whole of its time; any failure fails the script once
# they have all run.
export -f run
export seconds
printf '%s\n' build/fuzz/fuzz/fuzz_* | xargs -P "$(nproc)" -I{} bash -c 'run "$1"' _ {}
