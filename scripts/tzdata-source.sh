#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The time-zone database as the Windows build reads it: Windows has no zone
# files of its own, so the date library reads the IANA database's text files
# (Debian's tzdata source package) from a folder "tzdata" beside
# lignomat-cli.exe, with CLDR's windowsZones.xml (Debian's unicode-cldr-core)
# naming the zone of the computer. Unpacks them into a cache folder outside
# the checkout and prints that folder; does nothing but print it when it is
# there.
#   scripts/tzdata-source.sh                        # /opt/lignomat/tzdata-…
#   LIGNOMAT_DATE_CACHE=/somewhere scripts/tzdata-source.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cache="${LIGNOMAT_DATE_CACHE:-/opt/lignomat}"
# The files the library reads: the regions, the old names (backward) and
# the fixed offsets (etcetera); leap seconds are of no use to call times.
regions=(africa antarctica asia australasia backward etcetera europe northamerica southamerica)
for folder in "$cache"/tzdata-*; do
  if [ -f "$folder/version" ] && [ -f "$folder/windowsZones.xml" ]; then
    echo "$folder"
    exit 0
  fi
done
scripts/setup-deps.sh dpkg-dev >&2
work="$(mktemp -d /var/tmp/lignomat-tzdata.XXXXXX)"
trap 'rm -rf "$work"' EXIT
scripts/apt-source.sh tzdata "$work" unicode-cldr-core
mkdir -p "$work/tzdata" "$work/cldr"
tar -xzf "$work"/tzdata_*.orig.tar.gz -C "$work/tzdata" version "${regions[@]}"
# Lines of comment alone go: the library reads a comment indented under a
# zone as a line it does not know, and prints it.
for region in "${regions[@]}"; do
  sed -i -E '/^[[:space:]]*#/d' "$work/tzdata/$region"
done
dpkg-deb --fsys-tarfile "$work"/unicode-cldr-core_*.deb |
  tar -x -C "$work/cldr" ./usr/share/unicode/cldr/common/supplemental/windowsZones.xml
mv "$work/cldr/usr/share/unicode/cldr/common/supplemental/windowsZones.xml" "$work/tzdata/"
folder="$cache/tzdata-$(cat "$work/tzdata/version")"
mkdir -p "$cache"
rm -rf "$folder"
mv "$work/tzdata" "$folder"
echo "$folder"
