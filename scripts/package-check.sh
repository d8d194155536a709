#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user meets it: built (scripts/package.sh, its
# tests left to the suite that ran before), checked by lintian, installed
# with apt-get, used (lignomat-cli, its manual page, its AppStream and
# desktop files validated, the window under Xvfb with a window manager and
# a screen reader's view), then removed, leaving nothing of it behind.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh lintian man-db appstream desktop-file-utils
DEB_BUILD_OPTIONS=nocheck scripts/package.sh
deb="$(ls "$PWD"/build/debian-package/lignomat_*.deb)"
source scripts/checks.sh

echo "== lintian"
lintian --fail-on error,warning --info "$deb" || fail "lintian"

echo "== installation"
apt-get install -y -q "$deb" >/dev/null
[ "$(lignomat-cli --version)" = "lignomat-cli 1.0.0 — licence GPL-3.0-or-later" ] || fail "lignomat-cli --version"
[ "$(lignomat-cli lines 6 1)" = "13" ] || fail "lignomat-cli lines 6 1"
man -w lignomat-cli >/dev/null || fail "man -w lignomat-cli"
appstreamcli validate --no-net /usr/share/metainfo/io.github.lignomat.Lignomat.metainfo.xml || fail "AppStream"
desktop-file-validate /usr/share/applications/io.github.lignomat.Lignomat.desktop || fail "entrée de bureau"
LANG=fr_FR.UTF-8 man -w lignomat >/dev/null || fail "man -w lignomat (fr)"
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- /usr/bin/python3 app/tests/desktop_test.py \
  /usr/bin/lignomat || fail "la fenêtre installée"

echo "== désinstallation"
apt-get purge -y -q lignomat >/dev/null
if dpkg -L lignomat >/dev/null 2>&1; then fail "dpkg connaît encore lignomat"; fi
left="$(find /usr /etc -path '*lignomat*' 2>/dev/null || true)"
[ -z "$left" ] || fail "restes : $left"

finish "paquet Debian : construit, propre pour lintian, installé, utilisé et retiré sans reste"
