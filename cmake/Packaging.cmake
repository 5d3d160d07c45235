# Release packages with CPack: a .deb and a .tar.gz from a Linux build, a .zip
# from a Windows build (scripts/package makes all three). They hold what the
# install() rules install: the programs, README.md, LICENSE, Snap7's licence
# texts and the example files.

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME brimtoquel)
set(CPACK_PACKAGE_VENDOR "Brimtoquel")
set(CPACK_PACKAGE_CONTACT "Brimtoquel maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Network-monitor sensor that reads 16-bit words from a Siemens S7 controller")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB TGZ)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION net)
    find_program(DPKG_SHLIBDEPS_EXECUTABLE dpkg-shlibdeps)
    if(DPKG_SHLIBDEPS_EXECUTABLE)
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    endif()
endif()

include(CPack)
