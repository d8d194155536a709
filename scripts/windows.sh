#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build of the window, the core, the command-line companion and
# their tests (MinGW-w64, statically linked, against the static Qt of
# scripts/qt-windows.sh, built first when its cache is missing), run under
# wine in a prefix inside the build folder:
#   1. every test the build registers, each test program run once
#      (tools/run_test_programs.py; the window's on Qt's offscreen platform);
#   2. the user's own decimal separator (sDecimal in the wine registry)
#      reaching the user's settings;
#   3. lignomat-cli.exe --batch against the Linux build on generated cases,
#      both separators: the same bytes; non-ASCII arguments, exit codes, and
#      a French user locale;
#   4. the icon and version resource compiled with windres and checked;
#   5. lignomat.exe driven as a user drives it, on Xvfb with openbox
#      (app/tests/wine_desktop_test.py), with the decimal comma of the wine
#      user's locale;
#   6. lignomat.exe given random real input (app/tests/monkey_test.py): the
#      replays of earlier findings, then a short run in each locale (fields
#      are not read back under wine: see the monkey).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 python3 xvfb xauth openbox xclip xdotool imagemagick \
  python3-xlib
LIGNOMAT_QT_WINDOWS="$(scripts/qt-windows.sh)"
LIGNOMAT_DATE_SOURCE="$(scripts/date-source.sh)"
LIGNOMAT_TZDATA="$(scripts/tzdata-source.sh)"
export LIGNOMAT_QT_WINDOWS LIGNOMAT_DATE_SOURCE LIGNOMAT_TZDATA

build=build/windows
export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all LANG=C.UTF-8
unset LC_ALL LC_NUMERIC
trap 'wineserver -k 2>/dev/null || true' EXIT
mkdir -p "$WINEPREFIX"  # the server starts in it, before wineboot fills it
# One wine server for the build and the test programs, kept until the window
# steps: a server that ends between two programs can drop the next one as it
# connects ("wine client error:0: recvmsg: Connection reset by peer").
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p
wineboot --init >/dev/null 2>&1 || true  # the prefix, before the build runs test programs in it
# Debian's wine does not put its own fonts (Tahoma among them) into a new prefix.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# The wine user's own decimal separator (sDecimal in the registry), or with
# no argument none: the locale's.
user_decimal() {
  if [ $# -gt 0 ]; then
    wine reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d "$1" /f >/dev/null
  else
    wine reg delete 'HKCU\Control Panel\International' /v sDecimal /f >/dev/null 2>&1 || true
  fi
}
user_decimal  # only where a step sets it (an interrupted run may have left one)

cmake --preset windows --fresh >/dev/null  # anew: an older build may have had another toolchain
cmake --build --preset windows
cmake --preset dev >/dev/null
cmake --build --preset dev --target lignomat-cli
cli_exe="$build/cli/lignomat-cli.exe"
source scripts/checks.sh

echo "== 1. Tests"
python3 tools/run_test_programs.py "$build" || fail "tests sous wine"

echo "== 2. Séparateur choisi par l'utilisateur"
user_decimal '#'
LIGNOMAT_TEST_USER_DECIMAL='#' wine "$build/numtext/tests/numtext_tests.exe" --gtest_brief=1 \
  --gtest_filter='WindowsLocales.UserCustomisationReachesTheUserSettings' || fail "sDecimal"
[ "$(wine "$cli_exe" traffic 120 180)" = "6#000" ] || fail "sDecimal dans lignomat-cli.exe"
user_decimal

echo "== 3. lignomat-cli.exe contre Linux"
scripts/compare-batch.sh "$build" wine "$cli_exe" || fail "sorties différentes de Linux"
[ "$(wine "$cli_exe" --separator=· traffic 1·5 3600)" = "1·500" ] || fail "séparateur non ASCII"
# The zone database read from the text files beside the program: a call at
# the start of each hour of 2019, shown in zones with and without summer
# time, north and south: the same hours as Linux's zone files give.
seq 1546300800 3600 1577836799 | sed '1i start,duration' | sed '2,$s/$/,60/' >"$build/instants.csv"
for zone in Europe/Paris America/Chicago Australia/Sydney America/Sao_Paulo Asia/Kolkata UTC; do
  cmp -s <(build/dev/cli/lignomat-cli records --hourly --timezone="$zone" "$build/instants.csv") \
    <(wine "$cli_exe" records --hourly --timezone="$zone" "$build/instants.csv" | tr -d '\r') ||
    fail "heures de 2019 à $zone : différentes de Linux"
done
for expected in "0 traffic 120 180" "1 lines 0 1" "2 lines 5 1E999" "64 divide 1 2" "64 --separator=ab lines 6 1"; do
  read -r code args <<<"$expected"
  status=0
  # shellcheck disable=SC2086
  wine "$cli_exe" $args >/dev/null 2>&1 || status=$?
  [ "$status" -eq "$code" ] || fail "lignomat-cli.exe $args : code $status au lieu de $code"
done
[ "$(LANG=fr_FR.UTF-8 wine "$cli_exe" traffic 120 180)" = "6,000" ] || fail "utilisateur français"

echo "== 4. Ressources : icône et version"
version="$(sed -n 's/^#define LIGNOMAT_VERSION "\(.*\)"$/\1/p' "$build/generated/lignomat/version.h")"
x86_64-w64-mingw32-windres --include-dir=app --include-dir="$build/generated" app/lignomat.rc -O res \
  -o "$build/lignomat.res"
python3 tools/check_resources.py "$build/lignomat.res" "$version" || fail "icône et version"

echo "== 5. lignomat.exe sous wine, comme un utilisateur"
# A wine session started without a display would serve the window no X
# driver: the one of the steps above ends here, and that of the setting
# below before the window starts.
wineserver -k
wineserver -w
user_decimal ,
wineserver -w
xvfb-run -a -s "-screen 0 1024x768x24" /usr/bin/python3 app/tests/wine_desktop_test.py "$build/app/lignomat.exe" \
  "$build/lignomat-wine.png" || fail "lignomat.exe sous wine"
user_decimal

echo "== 6. lignomat.exe sous wine, au hasard : les trouvailles rejouées, puis 30 s par locale"
monkey() {
  # Each run has an X display of its own: the wine session of the step before
  # must have ended, or its desktop process, tied to a display now gone (or to
  # none), serves the new window nothing and the window never appears.
  wineserver -w
  xvfb-run -a -s "-screen 0 1024x768x24" /usr/bin/python3 app/tests/monkey_test.py "$build/app/lignomat.exe" "$@"
}
for replay in app/tests/monkey/*.log; do
  monkey --replay "$replay" || fail "rejeu de $replay"
done
monkey --seed 7 --locale fr_FR.UTF-8 --seconds 30 || fail "actions au hasard, fr_FR.UTF-8"
monkey --seed 8 --locale C.UTF-8 --seconds 30 || fail "actions au hasard, C.UTF-8"

finish "Windows : tout est bon"
