#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows deliverables, in build/windows-package/: the installer
# lignomat-VERSION-x64.msi (msitools' wixl) and the archive
# lignomat-VERSION-windows-x64.zip, each with lignomat.exe, lignomat-cli.exe
# and the licence. Builds Qt for Windows first when its cache is missing
# (scripts/qt-windows.sh), then the two programs (preset "windows"). Then,
# as a user would under wine: installs the MSI silently, runs the installed
# lignomat-cli.exe and starts the installed window, uninstalls, and checks
# that nothing of it is left.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh g++-mingw-w64-x86-64-posix wine wine64 wixl msitools zip xvfb xauth python3-xlib
LIGNOMAT_QT_WINDOWS="$(scripts/qt-windows.sh)"
export LIGNOMAT_QT_WINDOWS

build=build/windows
out=build/windows-package
export WINEPREFIX="$PWD/$out/wineprefix" WINEDEBUG=-all LANG=C.UTF-8
unset LC_ALL LC_NUMERIC
trap 'wineserver -k 2>/dev/null || true' EXIT
cmake --preset windows --fresh >/dev/null  # anew: an older build may have had another toolchain
cmake --build --preset windows --target lignomat lignomat-cli
version="$(sed -n 's/^#define LIGNOMAT_VERSION "\(.*\)"$/\1/p' "$build/generated/lignomat/version.h")"

rm -rf "$out"
mkdir -p "$out/lignomat-$version"
stage="$out/lignomat-$version"
cp "$build/app/lignomat.exe" "$build/cli/lignomat-cli.exe" "$stage/"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"  # Notepad's line ends
(cd "$stage" && wixl -a x64 -D Version="$version" -o "../lignomat-$version-x64.msi" \
  "$OLDPWD/packaging/windows/lignomat.wxs")
(cd "$out" && zip -q -r "lignomat-$version-windows-x64.zip" "lignomat-$version")
rm -rf "$stage"
ls -l "$out"/*.msi "$out"/*.zip

echo "== Installation sous wine"
wineboot --init >/dev/null 2>&1 || true
source scripts/checks.sh
installed="$WINEPREFIX/drive_c/Program Files/Lignomat"
wine msiexec /i "$out/lignomat-$version-x64.msi" /qn || fail "msiexec /i"
for file in lignomat.exe lignomat-cli.exe LICENSE.txt; do
  [ -f "$installed/$file" ] || fail "$file n'est pas installé"
done
shortcut() { find "$WINEPREFIX/drive_c" -iname 'Lignomat.lnk'; }
[ -n "$(shortcut)" ] || fail "pas de raccourci « Lignomat » dans le menu Démarrer"
[ "$(wine "$installed/lignomat-cli.exe" lines 6 1 | tr -d '\r')" = "13" ] || fail "lignomat-cli.exe installé"
wineserver -w  # a wine session started without a display would serve the window no X driver
xvfb-run -a -s "-screen 0 1024x768x24" /usr/bin/python3 app/tests/wine_window_starts.py "$installed/lignomat.exe" ||
  fail "la fenêtre installée"
wine msiexec /x "$out/lignomat-$version-x64.msi" /qn || fail "msiexec /x"
[ ! -e "$installed" ] || fail "restes après désinstallation : $(ls "$installed")"
[ -z "$(shortcut)" ] || fail "le raccourci reste après désinstallation"

finish "Windows : installateur et archive construits ; installés, lancés et désinstallés sous wine sans reste"
