#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zlib's source, from Debian's own source package (bookworm's main archive;
# its point releases' fixes lie outside the inflate the page uses): the page compiles its inflate into the WebAssembly that
# reads gzip call records. Unpacks it into a cache folder outside the
# checkout and prints that folder; does nothing but print it when it is
# there.
#   scripts/zlib-source.sh                        # /opt/lignomat/zlib-…
#   LIGNOMAT_DATE_CACHE=/somewhere scripts/zlib-source.sh
set -euo pipefail
cd "$(dirname "$0")/.."
for folder in "${LIGNOMAT_DATE_CACHE:-/opt/lignomat}"/zlib-*; do
  if [ -f "$folder/inflate.c" ]; then
    echo "$folder"
    exit 0
  fi
done
scripts/setup-deps.sh dpkg-dev xz-utils >&2
work="$(mktemp -d /var/tmp/lignomat-zlib.XXXXXX)"
trap 'rm -rf "$work"' EXIT
scripts/apt-source.sh zlib "$work"
dpkg-source --no-check -x "$work"/zlib_*.dsc "$work/src" >&2
dsc="$(basename "$work"/zlib_*.dsc .dsc)"  # zlib_1.2.13.dfsg-1
folder="${LIGNOMAT_DATE_CACHE:-/opt/lignomat}/zlib-${dsc#zlib_}"
mkdir -p "$(dirname "$folder")"
rm -rf "$folder"
mv "$work/src" "$folder"
echo "$folder"
