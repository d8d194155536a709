# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run many checks and report them all at the end:
#   fail "what"        records and prints a failed check; the script goes on
#   finish "message"   ends the script: the number of failures (exit 1), or
#                      the message when there is none
#   next_version X.Y.Z[-N]  the version the upgrade tests install over it: X.Y.(Z+1)
failures=0
fail() {
  echo "ÉCHEC : $*"
  failures=$((failures + 1))
}
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures échec(s)"
    exit 1
  fi
  echo "$1"
}
next_version() {
  local major minor patch
  IFS=.- read -r major minor patch _ <<<"$1"
  echo "$major.$minor.$((patch + 1))"
}
