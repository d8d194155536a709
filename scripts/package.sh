#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Lignomat from the working tree, the Debian
# way (dpkg-buildpackage, debhelper, debian/), the web page with it, and
# leaves lignomat_*.deb in build/debian-package/. The package's tests run unless DEB_BUILD_OPTIONS
# has nocheck. With LIGNOMAT_NEXT_VERSION, the package of that version too,
# for an upgrade test, in build/debian-package/next/: built over the first
# build, so that only what the version changes is compiled again.
#   scripts/package.sh
#   DEB_BUILD_OPTIONS=nocheck scripts/package.sh
#   LIGNOMAT_NEXT_VERSION=1.1.1 scripts/package.sh
#   sudo apt-get install ./build/debian-package/lignomat_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh dpkg-dev debhelper fakeroot fonts-wine locales-all qt6-qpa-plugins emscripten nodejs
source scripts/page-sources.sh
# The page, as scripts/web.sh builds and tests it (its build reused when
# that ran before), handed to the package build.
cmake --preset web >/dev/null
cmake --build --preset web --target lignomat-page
export LIGNOMAT_PAGE_SITE="$PWD/build/web-site"

out=build/debian-package
rm -rf "$out"
mkdir -p "$out/lignomat"
# The files git tracks or would track, as they are in the working tree.
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  if [ -e "$file" ] && [ "${file#build/}" = "$file" ]; then cp --parents -P "$file" "$out/lignomat/"; fi
done
(cd "$out/lignomat" && dpkg-buildpackage -us -uc -b)
if [ -n "${LIGNOMAT_NEXT_VERSION:-}" ]; then
  mkdir -p "$out/next"
  (
    cd "$out/lignomat"
    {
      printf 'lignomat (%s-1) unstable; urgency=medium\n\n  * Build of another version.\n\n' "$LIGNOMAT_NEXT_VERSION"
      printf ' -- Les développeurs de Lignomat <>  %s\n\n' "$(date -R)"
      cat debian/changelog
    } >debian/changelog.next
    mv debian/changelog.next debian/changelog
    # Without its stamp, debhelper builds again (configure, build, install)
    # in the build folder that -nc keeps.
    rm -f debian/debhelper-build-stamp
    dpkg-buildpackage -us -uc -b -nc
  )
  mv "$out/lignomat_$LIGNOMAT_NEXT_VERSION"-1_*.deb "$out/next/"
fi
rm -rf "$out/lignomat"
ls "$out"/lignomat_*.deb
