# `make package`: a Debian package of both programs and everything installed with them.
# CPack's DEB generator packs the very files `cmake --install` puts in place, so the package and
# a source install cannot drift apart; dpkg-shlibdeps computes the dependencies from the binaries.

# The copyright file and the changelog every Debian package carries in its doc folder.
set(DORVAT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/dorvat)
install(FILES linux/copyright DESTINATION ${DORVAT_DOC_DIR})
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/linux/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/linux/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${DORVAT_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The Dorvat configurator developers <dorvat@dorvat.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator and data viewer for Dorvat USB data loggers")
set(CPACK_PACKAGE_DESCRIPTION
    "dorvat finds a Dorvat logger plugged in by USB, sets how it records,
downloads its sessions into tables and charts, saves them to data files,
exports them to spreadsheets, prints reports with an alarm analysis, shows
live readings and keeps every download in an archive (SQLite or
PostgreSQL). dorvat-cli does the same from scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.dorvat.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its SQL drivers at run time, so no binary names them: the archive needs SQLite's. The
# workbook library is loaded when a workbook is written (core/files/XlsxLibrary.h), so neither does
# any binary name it: its package is named after its SONAME (libxlsxwriter.so.4: libxlsxwriter4).
string(REGEX REPLACE "^(.*)\\.so\\.([0-9]+)$" "\\1\\2" DORVAT_XLSXWRITER_PACKAGE ${DORVAT_XLSXWRITER_SONAME})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, ${DORVAT_XLSXWRITER_PACKAGE}")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/linux/postinst ${CMAKE_CURRENT_SOURCE_DIR}/linux/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
