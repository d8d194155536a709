#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Lignomat from the working tree, the Debian
# way (dpkg-buildpackage, debhelper, debian/), the web page with it, and
# leaves lignomat_*.deb in build/debian-package/. The package's tests run unless DEB_BUILD_OPTIONS
# has nocheck.
#   scripts/package.sh
#   DEB_BUILD_OPTIONS=nocheck scripts/package.sh
#   sudo apt-get install ./build/debian-package/lignomat_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh dpkg-dev debhelper fakeroot fonts-wine locales-all qt6-qpa-plugins emscripten nodejs
source scripts/page-sources.sh
# The page, built once here (preset "page", as the Windows installer takes
# it) and handed to the package build.
cmake --preset page >/dev/null
cmake --build --preset page
export LIGNOMAT_PAGE_SITE="$PWD/build/page/site"

out=build/debian-package
rm -rf "$out"
mkdir -p "$out/lignomat"
# The files git tracks or would track, as they are in the working tree.
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  if [ -e "$file" ] && [ "${file#build/}" = "$file" ]; then cp --parents -P "$file" "$out/lignomat/"; fi
done
if [ -n "${LIGNOMAT_VERSION:-}" ]; then
  {
    printf 'lignomat (%s-1) unstable; urgency=medium\n\n  * Build of another version.\n\n' "$LIGNOMAT_VERSION"
    printf ' -- Les développeurs de Lignomat <>  %s\n\n' "$(date -R)"
    cat debian/changelog
  } >"$out/lignomat/debian/changelog"
fi
(cd "$out/lignomat" && dpkg-buildpackage -us -uc -b)
rm -rf "$out/lignomat"
ls "$out"/lignomat_*.deb
