# What `cmake --install` puts beside the programs, and the Debian package that CPack makes of it:
#
#   <prefix>/lib/bravello/    every program of the suite; each starts the others from there
#   <prefix>/bin/             links to the programs people start by hand
#   <prefix>/share/man/       the manual pages
#   <prefix>/share/doc/bravello/   the README and its pictures
#
# A program started through a link in bin/ still finds its siblings: the launcher looks beside
# the file the process really runs, not beside the link.
include(GNUInstallDirs)

set(BRAVELLO_LINKED_PROGRAMS bravello MARDEK PELWIN)
file(RELATIVE_PATH bravello_bin_to_programs /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${BRAVELLO_INSTALL_PROGRAM_DIR})
set(bravello_links_dir ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${bravello_links_dir})
foreach(name ${BRAVELLO_LINKED_PROGRAMS})
  file(CREATE_LINK ${bravello_bin_to_programs}/${name} ${bravello_links_dir}/${name} SYMBOLIC)
  install(FILES ${bravello_links_dir}/${name} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

file(GLOB bravello_man1 CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
file(GLOB bravello_man7 CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.7)
install(FILES ${bravello_man1} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${bravello_man7} DESTINATION ${CMAKE_INSTALL_MANDIR}/man7)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        OPTIONAL FILES_MATCHING PATTERN "*.svg")

# The Debian package: `cpack -G DEB` in the build directory (a release build for a club).
set(BRAVELLO_PACKAGE_MAINTAINER "Bravello maintainers <maintainers@bravello.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bravello)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BRAVELLO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "handicap records of a golf club, for Linux terminals")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Bravello keeps the golfers of one club, their last twenty scores and their handicaps. "
    "MARDEK is the manager's module, PELWIN the player's module for the club's terminal; "
    "VESKAL edits the club's settings, TALBEN its courses, NUBRIK prints cards and lists, and "
    "the bravello command sets up and looks after a club directory.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
# The runtime libraries (SDL2, libcups, libcrypt, the C++ runtime) the programs need.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # libcups and SDL2 are loaded when printing starts and at the first tone, not linked, so
  # shlibdeps cannot see them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2")
  if(SDL2_FOUND)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsdl2-2.0-0")
  endif()
else()
  message(STATUS "dpkg-shlibdeps not found: the package's dependencies are listed by hand")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libcups2, libcrypt1")
  if(SDL2_FOUND)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsdl2-2.0-0")
  endif()
endif()
include(CPack)
