#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user meets it: built (scripts/package.sh, its
# tests left to the suite that ran before), checked by lintian, installed
# with apt-get, used (lignomat-cli, its manual page, its AppStream and
# desktop files validated, the window under Xvfb with a window manager and
# a screen reader's view, the page's desktop entry and the page itself in
# Chromium); upgraded in place to the next version (patch + 1,
# built for the test), leaving no file of the older one; then removed,
# leaving nothing of it behind.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh lintian man-db appstream desktop-file-utils chromium
source scripts/checks.sh
version="$(dpkg-parsechangelog -S Version)"  # X.Y.Z-N
next="$(next_version "$version")"
LIGNOMAT_NEXT_VERSION="$next" DEB_BUILD_OPTIONS=nocheck scripts/package.sh
deb="$(ls "$PWD"/build/debian-package/lignomat_*.deb)"
upgrade="$PWD/build/debian-package/next"

echo "== lintian"
lintian --fail-on error,warning --info "$deb" || fail "lintian"

# The page: its desktop entry, named as the page's manifest names it, opens
# the installed one-file page with xdg-open; that page starts in Chromium
# from disk.
page_works() {
  local entry=/usr/share/applications/io.github.lignomat.lignomat.page.desktop
  local page=/usr/share/lignomat/web/lignomat.html
  desktop-file-validate "$entry" || fail "entrée de bureau de la page"
  local title
  title="$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["name"])' \
    /usr/share/lignomat/web/lignomat.webmanifest)"
  grep -qxF "Name=$title" "$entry" || fail "l'entrée de la page ne s'appelle pas « $title »"
  [ "$(sed -n 's/^Exec=//p' "$entry")" = "xdg-open $page" ] || fail "l'entrée de la page n'ouvre pas $page"
  chromium --headless --no-sandbox --virtual-time-budget=10000 --dump-dom "file://$page" 2>/dev/null |
    grep -q '<html lang="fr" data-ready=""' || fail "la page installée ne démarre pas dans Chromium"
}

echo "== installation"
apt-get install -y -q "$deb" >/dev/null
[ "$(lignomat-cli --version)" = "lignomat-cli ${version%-*} — licence GPL-3.0-or-later" ] || fail "lignomat-cli --version"
[ "$(lignomat-cli lines 6 1)" = "13" ] || fail "lignomat-cli lines 6 1"
man -w lignomat-cli >/dev/null || fail "man -w lignomat-cli"
appstream="$(appstreamcli validate --pedantic --no-net /usr/share/metainfo/io.github.lignomat.lignomat.metainfo.xml)" ||
  fail "AppStream"
! grep -q '^[EWIP]:' <<<"$appstream" || fail "AppStream, même pédant : $appstream"
desktop-file-validate /usr/share/applications/io.github.lignomat.lignomat.desktop || fail "entrée de bureau"
LANG=fr_FR.UTF-8 man -w lignomat >/dev/null || fail "man -w lignomat (fr)"
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- /usr/bin/python3 app/tests/desktop_test.py \
  /usr/bin/lignomat || fail "la fenêtre installée"

echo "== la page installée"
page_works

echo "== mise à jour vers $next"
# Files of the package's kind that dpkg does not list: strays.
strays() {
  comm -23 <(find /usr -path '*lignomat*' ! -type d 2>/dev/null | sort) <(dpkg -L lignomat | sort)
}
apt-get install -y -q "$(ls "$upgrade"/lignomat_*.deb)" >/dev/null
[ "$(dpkg-query -W -f='${Version}' lignomat)" = "$next-1" ] || fail "version installée : $(dpkg-query -W -f='${Version}' lignomat)"
[ "$(lignomat-cli --version)" = "lignomat-cli $next — licence GPL-3.0-or-later" ] || fail "lignomat-cli --version après la mise à jour"
[ "$(lignomat-cli lines 6 1)" = "13" ] || fail "lignomat-cli lines 6 1 après la mise à jour"
[ -z "$(strays)" ] || fail "fichiers restés de l'ancienne version : $(strays)"
page_works

echo "== désinstallation"
apt-get purge -y -q lignomat >/dev/null
if dpkg -L lignomat >/dev/null 2>&1; then fail "dpkg connaît encore lignomat"; fi
left="$(find /usr /etc -path '*lignomat*' 2>/dev/null || true)"
[ -z "$left" ] || fail "restes : $left"

finish "paquet Debian : construit, propre pour lintian, installé, utilisé et retiré sans reste"
