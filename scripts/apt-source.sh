#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Downloads a Debian source package (bookworm's) into FOLDER, and the binary
# packages named after it, through an apt configuration of its own: the
# machine's sources and lists stay as they are.
#   scripts/apt-source.sh PACKAGE[=VERSION] FOLDER [BINARY…]
set -euo pipefail
package="$1"
folder="$2"
shift 2
mkdir -p "$folder/apt/lists/partial" "$folder/apt/archives/partial"
printf 'deb http://deb.debian.org/debian bookworm main\ndeb-src http://deb.debian.org/debian bookworm main\n' \
  >"$folder/apt/sources.list"
apt_private=(-o "Dir::Etc::SourceList=$folder/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$folder/apt/lists" -o "Dir::Cache::Archives=$folder/apt/archives")
apt-get "${apt_private[@]}" -q update >&2
(cd "$folder" && apt-get "${apt_private[@]}" -q source --download-only "$package" >&2)
if [ $# -gt 0 ]; then
  (cd "$folder" && apt-get "${apt_private[@]}" -q download "$@" >&2)
fi
