# The Debian package of the Linux cabtool (cpack -G DEB in build/native): the program, its
# manual page, the guides and the copyright file. scripts/release makes it.
include(GNUInstallDirs)

install(TARGETS cabtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian wants manual pages compressed; -n leaves name and time out, so the bytes repeat.
configure_file(${CMAKE_SOURCE_DIR}/docs/cabtool.1 ${CMAKE_BINARY_DIR}/packaging/cabtool.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/cabtool.1.gz
                   COMMAND gzip -9n -c cabtool.1 > cabtool.1.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/cabtool.1
                   WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging VERBATIM)
add_custom_target(cabtool_man ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/cabtool.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/cabtool.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/cabtool)
install(FILES ${CMAKE_SOURCE_DIR}/docs/medium-builder.md ${CMAKE_SOURCE_DIR}/docs/setup-inf.md
              ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${doc_dir})

# The package installs what scripts/release built; cpack does not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT deb_arch)
  set(deb_arch amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cabtool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "medium builder for the 32-bit Windows setup program")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "builds, lists, tests and extracts the installer's archives\n\
cabtool prepares distribution media for the setup program: it writes archives in the\n\
installer's format (both stream kinds, disk volumes), checks setup.inf with the installer's\n\
own reading rules, builds a whole medium from a folder, and lists, tests and extracts\n\
archives with the installer's restore component.")
set(CPACK_PACKAGE_CONTACT "The setup developers <setup@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME cabtool_${PROJECT_VERSION}_${deb_arch}.deb)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)
