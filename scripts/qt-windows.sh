#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static, release Qt for Windows x86-64 (qtbase: Core, Gui, Widgets,
# the "windows" and "offscreen" platform plugins) with Debian's MinGW-w64,
# from Debian's own qt6-base source at the version of the host Qt, which the
# cross build uses for its tools. Installs it into a cache folder outside the
# checkout and prints that folder; does nothing but print it when the folder
# is already complete. The folder's name holds a hash of the source version,
# the configure line and the toolchain's settings (its comments left out), so
# a change to any of them builds anew.
#   scripts/qt-windows.sh                         # /opt/lignomat/qt6-…
#   LIGNOMAT_QT_CACHE=/somewhere scripts/qt-windows.sh
# About 30 minutes on 2 idle processors; the source and build tree (about
# 2 GB) are removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"
scripts/setup-deps.sh g++-mingw-w64-x86-64-posix dpkg-dev xz-utils >&2

version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"  # 6.4.2+dfsg-10
upstream="$(dpkg-query -W -f='${source:Upstream-Version}' qt6-base-dev)"
# What the window and its tests (QtTest) need, and nothing more: no widgets
# the window does not show, no document writers it never calls. Debian's
# repack has no wintab source, which tablet support needs; no Direct2D, hence
# no DirectWrite.
configure=(-static -release -optimize-size -xplatform win32-g++
  -device-option CROSS_COMPILE=x86_64-w64-mingw32- -qt-host-path /usr
  -nomake examples -nomake tests -no-opengl -no-feature-vulkan -no-dbus -no-icu -no-zstd -no-libjpeg -no-gif -no-ico
  -no-direct2d -no-feature-directwrite -no-harfbuzz -no-feature-network -no-feature-sql
  -no-feature-printsupport -no-feature-concurrent -no-feature-xml
  -no-feature-androiddeployqt -no-feature-qmake -no-feature-tabletevent
  -no-feature-graphicsview -no-feature-mdiarea -no-feature-dockwidget -no-feature-calendarwidget
  -no-feature-datetimeedit -no-feature-colordialog -no-feature-fontdialog -no-feature-filedialog
  -no-feature-wizard -no-feature-textodfwriter -no-feature-pdf
  -qt-zlib -qt-pcre -qt-libpng -qt-freetype)
toolchain="$source_dir/cmake/toolchains/mingw-w64-compilers.cmake"
hash="$( (echo "$version"; printf '%s\n' "${configure[@]}"; grep -v '^#' "$toolchain") | sha256sum | cut -c1-12)"
prefix="${LIGNOMAT_QT_CACHE:-/opt/lignomat}/qt6-$upstream-mingw-static-$hash"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$(mktemp -d /var/tmp/lignomat-qt.XXXXXX)"
trap 'rm -rf "$work"' EXIT
start=$SECONDS

# The source, through an apt configuration of our own: the machine's own
# sources stay as they are.
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial"
cat >"$work/apt/sources.list" <<SOURCES
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
SOURCES
apt_private=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache::Archives=$work/apt/archives")
apt-get "${apt_private[@]}" -q update >&2
(cd "$work" && apt-get "${apt_private[@]}" -q source --download-only "qt6-base=$version" >&2)
dpkg-source --no-check -x "$work"/qt6-base_*.dsc "$work/src" >&2

mkdir -p "$work/build"
cd "$work/build"
"$work/src/configure" "${configure[@]}" -prefix "$prefix" -- -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2
cmake --build . --parallel >&2
rm -rf "$prefix"
cmake --install . >&2
touch "$prefix/.complete"
echo "Qt pour Windows construit en $((SECONDS - start)) s dans $prefix" >&2
echo "$prefix"
