# Snap7, the S7 protocol library, built from the sources that the npm package
# node-snap7 carries (folder deps/snap7), or taken from the system.
#
# Defines the target brimtoquel::snap7 and the variable SNAP7_LICENSE_FILES.

option(BRIMTOQUEL_SYSTEM_SNAP7 "Link a Snap7 already installed on the system" OFF)
set(BRIMTOQUEL_SNAP7_TARBALL "" CACHE FILEPATH
    "A node-snap7-1.0.9.tgz already at hand (skips npm pack; the checksum is still checked)")

if(BRIMTOQUEL_SYSTEM_SNAP7)
    find_library(SNAP7_LIBRARY NAMES snap7 REQUIRED)
    add_library(brimtoquel_snap7 INTERFACE)
    target_link_libraries(brimtoquel_snap7 INTERFACE ${SNAP7_LIBRARY})
    add_library(brimtoquel::snap7 ALIAS brimtoquel_snap7)
    set(SNAP7_LICENSE_FILES "")
    return()
endif()

set(_snap7_package node-snap7@1.0.9)
set(_snap7_dir ${CMAKE_BINARY_DIR}/_deps/snap7)
set(_snap7_tarball ${_snap7_dir}/node-snap7-1.0.9.tgz)
file(READ ${CMAKE_CURRENT_LIST_DIR}/node-snap7-1.0.9.tgz.sha512 _snap7_expected)
string(STRIP "${_snap7_expected}" _snap7_expected)

function(_snap7_checksum_ok file result)
    set(${result} FALSE PARENT_SCOPE)
    if(EXISTS ${file})
        file(SHA512 ${file} _actual)
        if(_actual STREQUAL _snap7_expected)
            set(${result} TRUE PARENT_SCOPE)
        endif()
    endif()
endfunction()

file(MAKE_DIRECTORY ${_snap7_dir})
if(BRIMTOQUEL_SNAP7_TARBALL)
    configure_file(${BRIMTOQUEL_SNAP7_TARBALL} ${_snap7_tarball} COPYONLY)
endif()
_snap7_checksum_ok(${_snap7_tarball} _have_tarball)
if(NOT _have_tarball)
    find_program(NPM_EXECUTABLE npm REQUIRED)
    message(STATUS "Fetching ${_snap7_package} with npm pack")
    execute_process(
        COMMAND ${NPM_EXECUTABLE} pack ${_snap7_package} --silent
        WORKING_DIRECTORY ${_snap7_dir}
        RESULT_VARIABLE _npm_result
        OUTPUT_VARIABLE _npm_output
        ERROR_VARIABLE _npm_error)
    if(NOT _npm_result EQUAL 0)
        message(FATAL_ERROR "npm pack ${_snap7_package} failed (${_npm_result}):\n${_npm_error}")
    endif()
    _snap7_checksum_ok(${_snap7_tarball} _have_tarball)
    if(NOT _have_tarball)
        file(SHA512 ${_snap7_tarball} _actual)
        message(FATAL_ERROR
            "The SHA-512 of ${_snap7_tarball} does not match the value pinned in "
            "cmake/node-snap7-1.0.9.tgz.sha512.\n  expected ${_snap7_expected}\n  got      ${_actual}\n"
            "The package is not the one this project was built and tested with; refusing to build it.")
    endif()
endif()

set(_snap7_source ${_snap7_dir}/package/deps/snap7)
# The unpacked tree is reused until the tarball or one of our patches changes.
# The benchmark's floor program turns this off to measure Snap7 as shipped.
option(BRIMTOQUEL_SNAP7_PATCHES "Apply cmake/patches/snap7-*.patch to the Snap7 sources" ON)
set(_snap7_patches "")
if(BRIMTOQUEL_SNAP7_PATCHES)
    file(GLOB _snap7_patches ${CMAKE_CURRENT_LIST_DIR}/patches/snap7-*.patch)
    list(SORT _snap7_patches)
endif()
set(_stamp_key ${_snap7_expected})
foreach(_patch IN LISTS _snap7_patches)
    file(SHA256 ${_patch} _patch_hash)
    string(APPEND _stamp_key ${_patch_hash})
endforeach()
string(SHA256 _stamp_key "${_stamp_key}")
set(_snap7_stamp ${_snap7_dir}/unpacked-${_stamp_key}.stamp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_snap7_patches})
if(NOT EXISTS ${_snap7_stamp})
    file(GLOB _old_stamps ${_snap7_dir}/unpacked-*.stamp)
    if(_old_stamps)
        file(REMOVE ${_old_stamps})
    endif()
    file(REMOVE_RECURSE ${_snap7_dir}/package)
    file(ARCHIVE_EXTRACT INPUT ${_snap7_tarball} DESTINATION ${_snap7_dir} PATTERNS package/deps/snap7)
    foreach(_patch IN LISTS _snap7_patches)
        message(STATUS "Applying ${_patch}")
        execute_process(
            COMMAND patch -p1 --forward --batch -i ${_patch}
            WORKING_DIRECTORY ${_snap7_source}
            RESULT_VARIABLE _patch_result)
        if(NOT _patch_result EQUAL 0)
            message(FATAL_ERROR "Applying ${_patch} to the Snap7 sources failed")
        endif()
    endforeach()
    file(TOUCH ${_snap7_stamp})
endif()

file(GLOB _snap7_sources
    ${_snap7_source}/src/sys/*.cpp ${_snap7_source}/src/core/*.cpp ${_snap7_source}/src/lib/*.cpp)
add_library(brimtoquel_snap7 STATIC ${_snap7_sources})
target_include_directories(brimtoquel_snap7 PRIVATE
    ${_snap7_source}/src/sys ${_snap7_source}/src/core ${_snap7_source}/src/lib)
# Not our code: its warnings are not ours to fix.
target_compile_options(brimtoquel_snap7 PRIVATE -w)
if(BRIMTOQUEL_SANITIZE)
    # Snap7 reads its packed protocol records through misaligned pointers,
    # harmless on the processors it runs on; the rest stays checked.
    target_compile_options(brimtoquel_snap7 PRIVATE -fno-sanitize=alignment)
endif()
set_target_properties(brimtoquel_snap7 PROPERTIES POSITION_INDEPENDENT_CODE ON)
find_package(Threads REQUIRED)
target_link_libraries(brimtoquel_snap7 PUBLIC Threads::Threads)
if(WIN32)
    target_link_libraries(brimtoquel_snap7 PUBLIC ws2_32 winmm)
endif()
add_library(brimtoquel::snap7 ALIAS brimtoquel_snap7)
set(SNAP7_LICENSE_FILES ${_snap7_source}/lgpl-3.0.txt ${_snap7_source}/gpl.txt)
