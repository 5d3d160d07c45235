# The program's version, in one place: the project's version, the trace's
# banner and the version header all come from here.
set(BRIMTOQUEL_VERSION 3.3.0)
set(BRIMTOQUEL_VERSION_DATE 18.01.24)  # DD.MM.YY, shown after the version

string(REPLACE "." ";" _brimtoquel_version_parts ${BRIMTOQUEL_VERSION})
list(GET _brimtoquel_version_parts 0 BRIMTOQUEL_VERSION_MAJOR)
list(GET _brimtoquel_version_parts 1 BRIMTOQUEL_VERSION_MINOR)

# Writes version.h below dir: the programs and the simulator include it.
function(brimtoquel_version_header dir)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.h.in ${dir}/version.h @ONLY)
endfunction()
