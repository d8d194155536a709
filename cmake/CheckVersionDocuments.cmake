# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DVERSION=X.Y.Z -DSOURCE_DIR=... -P cmake/CheckVersionDocuments.cmake
# The documents that name the version must name that of debian/changelog:
# the manual pages, the newest release of the AppStream metadata and the
# newest entry of NEWS.md.
set(failures "")
function(expect_version file regex)
  file(READ "${SOURCE_DIR}/${file}" text)
  if(NOT text MATCHES "${regex}")
    set(failures "${failures}\n  ${file} : pas de version trouvée" PARENT_SCOPE)
  elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    set(failures "${failures}\n  ${file} : ${CMAKE_MATCH_1} au lieu de ${VERSION}" PARENT_SCOPE)
  endif()
endfunction()
expect_version(docs/man/lignomat.1 "\n\\.TH [^\n]*\"Lignomat ([0-9.]+)\"")
expect_version(docs/man/lignomat-cli.1 "\n\\.TH [^\n]*\"Lignomat ([0-9.]+)\"")
expect_version(docs/man/en/lignomat-cli.1 "\n\\.TH [^\n]*\"Lignomat ([0-9.]+)\"")
expect_version(app/io.github.lignomat.lignomat.metainfo.xml "<release version=\"([0-9.]+)\"")
expect_version(NEWS.md "\n## ([0-9.]+)")
if(failures)
  message(FATAL_ERROR "La version de debian/changelog est ${VERSION} ; ailleurs :${failures}")
endif()
message(STATUS "version ${VERSION} partout")
