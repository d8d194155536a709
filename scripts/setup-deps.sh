#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and testing Lignomat needs on Debian 12 (with
# --run, only what building and running it needs), only when something is
# missing: the toolchain, GoogleTest, Google Benchmark, Qt 6
# Widgets with its French texts, the XCB (and XTEST) and fontconfig headers,
# a Tahoma-compatible font, a virtual X server, Xlib, xdotool, xclip, a
# window manager and an accessibility bus for the desktop tests, a French
# locale for the decimal-comma tests, the date library's time zones over
# tzdata; and the packages named as arguments
# (the fuzzers' clang, say; a package of another architecture, as
# zlib1g-dev:arm64, adds that architecture first). Runs as root, or through
# sudo.
set -euo pipefail

# What building and running the window and lignomat-cli needs; then what
# the tests add.
run_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n libxcb1-dev libfontconfig-dev
              fonts-wine zlib1g-dev libhowardhinnant-date-dev tzdata)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev libxcb-xtest0-dev xvfb xauth locales fonts-dejavu-core
               python3-xlib openbox tint2 xdotool xclip dbus-daemon at-spi2-core python3-pyatspi python3-mpmath
               clang-format)
if [ "${1:-}" = "--run" ]; then
  shift
  test_packages=()
fi
packages=("${run_packages[@]}" "${test_packages[@]}" "$@")

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Each command's output is read whole before it is searched: under pipefail,
# `command | grep -q` fails at random when grep stops reading first and the
# command dies of SIGPIPE.
installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" == *"install ok installed"* ]]
}
french_locale() {
  grep -qi '^fr_FR\.utf-\?8$' <<<"$(locale -a 2>/dev/null || true)"
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installation des paquets manquants : ${missing[*]}"
  for package in "${missing[@]}"; do
    architecture="${package#*:}"
    if [ "$architecture" != "$package" ] &&
      ! grep -qx "$architecture" <<<"$(dpkg --print-foreign-architectures)"; then
      as_root dpkg --add-architecture "$architecture"
    fi
  done
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The tests of the locale layer read a locale with a decimal comma.
if [ "${#test_packages[@]}" -gt 0 ] && ! french_locale; then
  if ! as_root localedef -i fr_FR -c -f UTF-8 -A /usr/share/locale/locale.alias fr_FR.UTF-8 || ! french_locale; then
    echo "setup-deps : impossible de créer la locale fr_FR.UTF-8 dont les tests ont besoin" >&2
    exit 1
  fi
fi
