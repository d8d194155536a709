# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build the web page: the sources it compiles
# beyond the project's own, from Debian's source packages (the date
# library, the zone database's text files, zlib), fetched once into their
# cache and exported for CMake's presets.
#   source scripts/page-sources.sh
LIGNOMAT_DATE_SOURCE="$(scripts/date-source.sh)"
LIGNOMAT_TZDATA="$(scripts/tzdata-source.sh)"
LIGNOMAT_ZLIB_SOURCE="$(scripts/zlib-source.sh)"
export LIGNOMAT_DATE_SOURCE LIGNOMAT_TZDATA LIGNOMAT_ZLIB_SOURCE
