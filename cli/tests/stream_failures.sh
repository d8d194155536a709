#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on streams the system makes fail: each failure must be
# reported on standard error with exit code 74.
#   stream_failures.sh [EMULATOR...] PATH/TO/lignomat-cli
status=0

expect() {  # expect NAME CODE MESSAGE-PART ACTUAL-CODE ACTUAL-ERR
  if [ "$4" -ne "$2" ] || ! printf '%s' "$5" | grep -q "$3"; then
    echo "$1: exit $4, stderr: $5 (expected exit $2 and \"$3\")"
    status=1
  fi
}

err=$("$@" traffic 120 180 2>&1 >/dev/full); code=$?
expect "full disk" 74 "écriture impossible sur la sortie standard" "$code" "$err"

err=$("$@" --batch 2>&1 </ >/dev/null); code=$?
expect "folder as input" 74 "lecture impossible sur l'entrée standard" "$code" "$err"

err=$(printf 'lines\t6\t1\n' | "$@" --batch 2>&1 >/dev/full); code=$?
expect "batch to a full disk" 74 "écriture impossible" "$code" "$err"

exit $status
