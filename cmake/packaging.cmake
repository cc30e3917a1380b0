# What `cmake --install` puts beside the programs, and the Debian package that CPack makes of it:
#
#   <prefix>/lib/bravello/    every program of the suite; each starts the others from there
#   <prefix>/bin/             links to the programs people start by hand
#   <prefix>/share/man/       the manual pages, compressed
#   <prefix>/share/doc/bravello/   the README and its pictures, the copyright and the changelog
#   <prefix>/share/lintian/overrides/bravello   the lintian tags that do not apply, and why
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

# The manual pages compressed as Debian has them (gzip -9n: no name and no time inside, so that
# every build makes the same bytes); a page that is only ".so" of another is a link to that one.
find_program(GZIP gzip REQUIRED)
set(bravello_man_dir ${CMAKE_BINARY_DIR}/man)
file(GLOB bravello_man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.[1-9])
set(bravello_compressed "")
foreach(page ${bravello_man_pages})
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE "^.*\\.([1-9])$" "\\1" section ${name})
  set(out ${bravello_man_dir}/man${section}/${name}.gz)
  file(MAKE_DIRECTORY ${bravello_man_dir}/man${section})
  file(STRINGS ${page} first LIMIT_COUNT 1)
  if(first MATCHES "^\\.so (man[1-9]/.+)$")
    file(CREATE_LINK ../${CMAKE_MATCH_1}.gz ${out} SYMBOLIC)
  else()
    add_custom_command(OUTPUT ${out} COMMAND ${GZIP} -9n -c ${page} > ${out} DEPENDS ${page})
    list(APPEND bravello_compressed ${out})
  endif()
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# The package's own documents: the licence in Debian's copyright format, and the changelog,
# whose newest entry must be the project's version.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE bravello_license)
string(REGEX REPLACE "\n+$" "" bravello_license "${bravello_license}")
string(REPLACE "\n" "\n " bravello_license " ${bravello_license}")
string(REPLACE "\n \n" "\n .\n" BRAVELLO_LICENSE_TEXT "${bravello_license}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog bravello_newest LIMIT_COUNT 1)
if(NOT bravello_newest MATCHES "^bravello \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog begins with '${bravello_newest}': give the "
                      "version ${PROJECT_VERSION} its entry")
endif()
set(bravello_changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${bravello_changelog}
                   COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/cmake/debian/changelog >
                           ${bravello_changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog)
add_custom_target(bravello_documents ALL DEPENDS ${bravello_compressed} ${bravello_changelog})
install(FILES ${CMAKE_BINARY_DIR}/copyright ${bravello_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME bravello)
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
    "Bravello keeps the golfers of one club, their last twenty scores and their\n"
    "handicaps, in the manner of an 80x25 colour PC text-mode application.\n"
    "MARDEK is the manager's module, PELWIN the player's module for the club's\n"
    "terminal; VESKAL edits the club's settings, TALBEN its courses, NUBRIK prints\n"
    "cards and lists, and the bravello command sets up and looks after a club\n"
    "directory.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The programs load libcups when printing starts and SDL2 at the first tone, and go on
# without them (no spooler: a printer device file or no printer; no SDL2: silent tunes), so
# the package recommends them; shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2")
if(SDL2_FOUND)
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", libsdl2-2.0-0")
endif()
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
# The runtime libraries linked (libcrypt, the C library; cairo for bravello's pictures).
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
# The PDF lists of bravello are set in DejaVu Sans.
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
else()
  message(STATUS "dpkg-shlibdeps not found: the package's dependencies are listed by hand")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libcrypt1, libcairo2, fonts-dejavu-core")
endif()
include(CPack)
