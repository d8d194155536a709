#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page: installs what it needs (Debian's emscripten and Chromium,
# the test packages of web/package-lock.json), builds the page into
# build/web-site/ (index.html, lignomat.css, lignomat.js, lignomat-core.js,
# lignomat-core.wasm, the records reader lignomat-records-worker.js and
# lignomat-records.wasm, and lignomat.html, the whole page in one file), then
# runs the core's test suites compiled to WebAssembly (under node) and the
# page's tests in headless Chromium, its answers compared with the native
# lignomat-cli.
#
# Left out here, for time only: the tests labelled "slow" (the exhaustive
# comparisons of the fast searches with the literal ones), which the native
# and software-backend suites run.
set -euo pipefail
cd "$(dirname "$0")/.."
extra=()
command -v npm >/dev/null || extra+=(npm)
scripts/setup-deps.sh emscripten chromium "${extra[@]}"

# Debian's emscripten runs its JavaScript tools with the machine's node,
# which finds Debian's node modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
(cd web && npm ci --no-audit --no-fund --loglevel=error)

# The native reference for the byte-for-byte comparisons.
cmake --preset dev >/dev/null
cmake --build --preset dev --target lignomat-cli

source scripts/page-sources.sh
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web -j "$(nproc)" --label-exclude slow

echo "Page : build/web-site/index.html (à servir tel quel) et build/web-site/lignomat.html (à ouvrir depuis le disque)"
wc -c build/web-site/{index.html,lignomat.css,lignomat.js,lignomat-core.js,lignomat-core.wasm,lignomat-records-worker.js,lignomat-records.wasm} build/web-site/lignomat.html
