# Installing the Linux program (cmake --install) and its Debian package (cpack -G DEB).
#
#   bin/computer-profiler                                  the command; without arguments it starts
#   libexec/computer-profiler/computer-profiler-window     the window, found there by the command
#   share/applications, share/icons/hicolor, share/metainfo, share/man/man1, share/doc/<package>
include(GNUInstallDirs)

# Packaging needs only the programs and the files below, not every test: scripts/package builds
# those targets itself.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(PROFILER_PACKAGE computer-profiler)
set(PROFILER_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)
set(PROFILER_APP_ID example.veldmark.ComputerProfiler)

install(TARGETS computer-profiler RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The command looks for the window at ../libexec/computer-profiler/ beside its own folder, so this
# place is fixed rather than taken from CMAKE_INSTALL_LIBEXECDIR.
install(TARGETS computer-profiler-window RUNTIME DESTINATION libexec/computer-profiler)

install(FILES ${PROFILER_PACKAGING_DIR}/computer-profiler.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROFILER_PACKAGING_DIR}/${PROFILER_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48)
  install(FILES ${PROFILER_PACKAGING_DIR}/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME computer-profiler.png)
endforeach()
install(FILES ${PROFILER_PACKAGING_DIR}/icons/computer-profiler.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The man page and the changelog compressed as Debian wants them: gzip -9, without a timestamp.
# The changelog and the copyright carry the date of the release, set with its version: a build's
# own date would make every build a different package, and every configure rebuild them.
set(PROFILER_CHANGELOG_DATE "Sun, 03 Jan 2027 00:00:00 +0000")
string(REGEX MATCH "[0-9][0-9][0-9][0-9]" PROFILER_RELEASE_YEAR "${PROFILER_CHANGELOG_DATE}")
configure_file(${PROFILER_PACKAGING_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${PROFILER_PACKAGING_DIR}/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
set(PROFILER_GZIPPED)
foreach(pair "computer-profiler.1=${PROFILER_PACKAGING_DIR}/computer-profiler.1"
        "changelog=${CMAKE_BINARY_DIR}/packaging/changelog")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  set(target ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${target} COMMAND gzip -9 -n -c ${source} > ${target}
                     DEPENDS ${source} VERBATIM)
  list(APPEND PROFILER_GZIPPED ${target})
endforeach()
add_custom_target(profiler_packaging_files ALL DEPENDS ${PROFILER_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/computer-profiler.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_BINARY_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PROFILER_PACKAGE})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROFILER_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Veldmark)
set(CPACK_PACKAGE_CONTACT "Veldmark support <support@veldmark.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME ${PROFILER_PACKAGE})  # replaced below by Debian's own name
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.veldmark.example/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "problem report of this computer for Veldmark support")
# CPack indents each line and turns an empty one into Debian's " .".
set(CPACK_PACKAGE_DESCRIPTION
    "For users of Quellar 1.x and Quellar II who need help from Veldmark
support: the user types a name, what goes wrong and what seems to trigger
it, and the program writes a plain-text report with a profile of the
computer (locale, environment, system values, addresses, drives, running
processes, BIOS, the sound mixer and Quellar's stored settings).

It has a window and a command line (computer-profiler --report).")
# The libraries it links (Qt, the C library) become Depends; those it loads only when asked (and
# works without) are recommended, as is xdg-utils, whose xdg-email "E-mail to Support" runs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libasound2, libcurl4, libcups2, libx11-6, libxrandr2, xdg-utils")
include(CPack)
