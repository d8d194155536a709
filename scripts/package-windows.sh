#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows deliverables, in build/windows-package/: the installer
# lignomat-VERSION-x64.msi (msitools' wixl) and the archive
# lignomat-VERSION-windows-x64.zip, each with lignomat.exe, lignomat-cli.exe,
# the time-zone database it reads (tzdata/), the web page in one file
# (lignomat.html, built by emscripten: preset "web", the page's own target) and the licence. Builds Qt for Windows first when its cache is missing
# (scripts/qt-windows.sh), then the two programs (preset "windows"), and
# once more as the next version (patch + 1), for the upgrade test only.
# Then, as a user would under wine: installs the MSI silently, runs the
# installed lignomat-cli.exe and starts the installed window; upgrades to the
# next version in place, installs it again, is refused the older one;
# uninstalls, and checks that nothing of it is left.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 wixl msitools zip xvfb xauth python3-xlib \
  emscripten nodejs
LIGNOMAT_QT_WINDOWS="$(scripts/qt-windows.sh)"
source scripts/page-sources.sh
export LIGNOMAT_QT_WINDOWS

# The page, and its name where it is installed (its manifest's).
# The page, as scripts/web.sh builds and tests it (its build reused when
# that ran before).
cmake --preset web >/dev/null
cmake --build --preset web --target lignomat-page
page=build/web-site/lignomat.html
page_title="$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["name"])' \
  build/web-site/lignomat.webmanifest)"
# The installer takes the name from an include (wixl garbles a non-ASCII -D).
page_wxi() {
  /usr/bin/python3 -c 'import sys
from xml.sax.saxutils import quoteattr
print("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Include>\n  <?define PageTitle = " + quoteattr(sys.argv[1]) + "?>\n</Include>")' "$page_title"
}

build=build/windows
out=build/windows-package
export WINEPREFIX="$PWD/$out/wineprefix" WINEDEBUG=-all LANG=C.UTF-8
# The shortcuts stay in the prefix's Start menu: wine's menu builder would
# mirror them into this machine's menus (and, for the page's, its file
# associations) while msiexec runs.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
unset LC_ALL LC_NUMERIC
trap 'wineserver -k 2>/dev/null || true' EXIT
cmake --preset windows --fresh >/dev/null  # anew: an older build may have had another toolchain
cmake --build --preset windows --target lignomat lignomat-cli
version="$(sed -n 's/^#define LIGNOMAT_VERSION "\(.*\)"$/\1/p' "$build/generated/lignomat/version.h")"

# installer VERSION FOLDER: the MSI of the programs as built now, in FOLDER.
# wixl's MajorUpgrade takes no AllowSameVersionUpgrades: the upgrade row is
# given its IncludeMaximum bit (512) afterwards, so that a build of the same
# version replaces the installed one instead of installing beside it.
installer() {
  local stage="$2/lignomat-$1"
  mkdir -p "$stage"
  cp "$build/app/lignomat.exe" "$build/cli/lignomat-cli.exe" "$page" "$stage/"
  cp -r "$LIGNOMAT_TZDATA" "$stage/tzdata"
  cp app/icons/lignomat.ico "$stage/"
  sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"  # Notepad's line ends
  (cd "$stage" && find ./tzdata -type f | sort |
    wixl-heat -p ./ --directory-ref INSTALLDIR --component-group TimeZones --var var.Stage --win64 >../tzdata.wxs &&
    page_wxi >../page.wxi &&
    wixl -a x64 -D Version="$1" -D Stage=. -D Win64=yes -I .. -o "../lignomat-$1-x64.msi" \
      "$OLDPWD/packaging/windows/lignomat.wxs" ../tzdata.wxs)
  rm "$2/tzdata.wxs" "$2/page.wxi"
  msiinfo export "$2/lignomat-$1-x64.msi" Upgrade >"$2/Upgrade.idt"
  sed -i 's/\t1\t\tWIX_UPGRADE_DETECTED/\t513\t\tWIX_UPGRADE_DETECTED/' "$2/Upgrade.idt"
  grep -q $'\t513\t' "$2/Upgrade.idt" || { echo "ÉCHEC : pas de règle de mise à jour dans le MSI" >&2; exit 1; }
  msibuild "$2/lignomat-$1-x64.msi" -i "$2/Upgrade.idt"
  rm -f "$2/Upgrade.idt" "$stage/lignomat.ico"
}

rm -rf "$out"
installer "$version" "$out"
(cd "$out" && zip -q -r "lignomat-$version-windows-x64.zip" "lignomat-$version")
rm -rf "$out/lignomat-$version"
ls -l "$out"/*.msi "$out"/*.zip

source scripts/checks.sh
next="$(next_version "$version")"
cmake --preset windows -DLIGNOMAT_VERSION="$next" >/dev/null
cmake --build --preset windows --target lignomat lignomat-cli
installer "$next" "$out/next"
rm -rf "$out/next/lignomat-$next"
# The build configured as it was; its next build compiles the version's few objects again.
cmake --preset windows -DLIGNOMAT_VERSION= >/dev/null

echo "== Installation sous wine"
wineboot --init >/dev/null 2>&1 || true
installed="$WINEPREFIX/drive_c/Program Files/Lignomat"
shortcut() { find "$WINEPREFIX/drive_c" -iname 'Lignomat.lnk'; }
page_shortcut() { find "$WINEPREFIX/drive_c" -name "$page_title.lnk"; }
uninstall_entries() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
    grep -a -A3 'DisplayName *REG_SZ *Lignomat$' | sed -n 's/^ *DisplayVersion *REG_SZ *//p'
}
# The version resource of a program: its ProductVersion string.
product_version() {
  /usr/bin/python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
key = "ProductVersion".encode("utf-16-le") + b"\0\0"
start = (data.index(key) + len(key) + 3) & ~3  # the value starts on a 32-bit boundary
end = start
while data[end:end + 2] != b"\0\0":
    end += 2
print(data[start:end].decode("utf-16-le"))' "$1"
}
# expect_installed VERSION: one entry in the list of installed programs, of
# that version; the programs, the licence and the shortcut in place, and
# the programs saying that version.
expect_installed() {
  [ "$(uninstall_entries)" = "$1" ] || fail "programmes installés : « $(uninstall_entries | tr '\n' ' ') » au lieu de « $1 »"
  for file in lignomat.exe lignomat-cli.exe LICENSE.txt lignomat.html; do
    [ -f "$installed/$file" ] || fail "$file n'est pas installé"
  done
  [ -n "$(shortcut)" ] || fail "pas de raccourci « Lignomat » dans le menu Démarrer"
  # The page's shortcut points at the installed page, the one built.
  [ -n "$(page_shortcut)" ] || fail "pas de raccourci « $page_title » dans le menu Démarrer"
  /usr/bin/python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); n = "lignomat.html"
sys.exit(n.encode() not in d and n.encode("utf-16-le") not in d)' "$(page_shortcut)" ||
    fail "le raccourci « $page_title » ne mène pas à lignomat.html"
  cmp -s "$page" "$installed/lignomat.html" || fail "lignomat.html installé n'est pas la page construite"
  [ "$(wine "$installed/lignomat-cli.exe" --version | tr -d '\r')" = "lignomat-cli $1 — licence GPL-3.0-or-later" ] ||
    fail "lignomat-cli.exe --version : $(wine "$installed/lignomat-cli.exe" --version)"
  [ "$(wine "$installed/lignomat-cli.exe" records --timezone=Europe/Paris --hourly - <<<$'start,duration\n2019-07-01T10:00:00Z,360' |
    tr -d '\r' | tail -1)" = $'2019-07-01 12:00\t1\t0.100\t1' ] || fail "lignomat-cli.exe installé : fuseau horaire"
  [ "$(product_version "$installed/lignomat.exe")" = "$1" ] ||
    fail "version de lignomat.exe : $(product_version "$installed/lignomat.exe")"
}
# The window, started from the Start-menu shortcut.
window_starts() {
  wineserver -w  # a wine session started without a display would serve the window no X driver
  xvfb-run -a -s "-screen 0 1024x768x24" /usr/bin/python3 app/tests/wine_window_starts.py start /wait /unix "$(shortcut)" ||
    fail "la fenêtre installée, lancée par son raccourci"
}

echo "== $version"
wine msiexec /i "$out/lignomat-$version-x64.msi" /qn || fail "msiexec /i $version"
expect_installed "$version"
[ "$(wine "$installed/lignomat-cli.exe" lines 6 1 | tr -d '\r')" = "13" ] || fail "lignomat-cli.exe installé"
window_starts

echo "== $next par-dessus $version, puis $next de nouveau"
wine msiexec /i "$out/next/lignomat-$next-x64.msi" /qn || fail "msiexec /i $next"
expect_installed "$next"
window_starts
wine msiexec /i "$out/next/lignomat-$next-x64.msi" /qn || fail "msiexec /i $next, la même version"
expect_installed "$next"

echo "== $version par-dessus $next : refusée"
if wine msiexec /i "$out/lignomat-$version-x64.msi" /qn; then fail "la version $version remplace $next"; fi
expect_installed "$next"

echo "== désinstallation"
wine msiexec /x "$out/next/lignomat-$next-x64.msi" /qn || fail "msiexec /x"
[ ! -e "$installed" ] || fail "restes après désinstallation : $(ls "$installed")"
[ -z "$(shortcut)" ] || fail "le raccourci reste après désinstallation"
[ -z "$(page_shortcut)" ] || fail "le raccourci de la page reste après désinstallation"
[ -z "$(uninstall_entries)" ] || fail "Lignomat reste dans la liste des programmes"

finish "Windows : installateur et archive construits ; installés, mis à jour, refusés plus anciens, lancés et désinstallés sous wine sans reste"
