# `cpack` in a build folder makes the package: a .deb on Linux. (The Windows
# build makes its zip itself: packaging/windows.)
if(WIN32)
  return()
endif()
# A distributor puts in their own address here, as in messages/texts.h.
set(KIRVEL_PACKAGE_MAINTAINER "KIRVEL developers <kirvel@example.com>" CACHE STRING
    "Maintainer of the Debian package, as Name <address>")

# The Debian documents: who may use the program, and its changes.
configure_file(packaging/debian/copyright copyright @ONLY)
configure_file(packaging/debian/changelog changelog @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kirvel)
install(FILES packaging/debian/lintian-overrides RENAME kirvel DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides)

set(CPACK_PACKAGE_NAME kirvel)
set(CPACK_PACKAGE_VENDOR "KIRVEL")
set(CPACK_PACKAGE_CONTACT "${KIRVEL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "KIRVEL reads surveyed river cross-sections from two text files: the\n"
  "coordinate data file (per cross-section the station, the number of ground\n"
  "points and their offset/elevation pairs) and the normal-position file (the\n"
  "left and right bank positions). It writes them as the 80-column,\n"
  "fixed-column record file that a separate hydraulic program reads.\n"
  "\n"
  "It asks for the files and the number of cross-sections in Korean, or takes\n"
  "them on the command line for scripts, and reports every problem on standard\n"
  "error in Korean, with an exit status. A Korean manual page and user guide\n"
  "are included.")
set(CPACK_PACKAGE_FILE_NAME "kirvel-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/deb_staging.cmake)
include(CPack)
