#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The source of the date library's time zones (tz.cpp), at the version of the
# host's libhowardhinnant-date-dev, from Debian's own source package: the
# cross builds (ARM64, Windows), which have no package of it, compile it
# into their programs. Unpacks it into a cache folder outside the checkout
# and prints that folder; does nothing but print it when it is there.
#   scripts/date-source.sh                        # /opt/lignomat/date-…
#   LIGNOMAT_DATE_CACHE=/somewhere scripts/date-source.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh dpkg-dev xz-utils libhowardhinnant-date-dev >&2
version="$(dpkg-query -W -f='${Version}' libhowardhinnant-date-dev)"  # 3.0.1+ds-5
folder="${LIGNOMAT_DATE_CACHE:-/opt/lignomat}/date-$version"
if [ -f "$folder/src/tz.cpp" ]; then
  echo "$folder"
  exit 0
fi
work="$(mktemp -d /var/tmp/lignomat-date.XXXXXX)"
trap 'rm -rf "$work"' EXIT
scripts/apt-source.sh "howardhinnant-date=$version" "$work"
mkdir -p "$(dirname "$folder")"
dpkg-source --no-check -x "$work"/howardhinnant-date_*.dsc "$work/src" >&2
rm -rf "$folder"
mv "$work/src" "$folder"
echo "$folder"
