// Small Windows tool for the Wine tests.
//   spawn APPLICATION FILE  starts APPLICATION with the raw command line held in
//                           FILE (byte for byte; Wine would re-quote arguments
//                           given to it directly), relays its standard handles
//                           and returns its exit code
//   hold FILE RELEASE       opens FILE as a traced run opens its trace file
//                           (through the programs' platform code), writes one
//                           line, says "holding" and keeps it open until the
//                           file RELEASE exists; exit code 106 when it gave up
//                           waiting (after 10 minutes, against a test that
//                           died)
//   read FILE               opens FILE for reading, as another process may
//                           while a run writes it; exit code 0 when it could
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/platform.h"

namespace {

HANDLE inheritable(DWORD which) {
    HANDLE copy = nullptr;
    const HANDLE original = GetStdHandle(which);
    if (original == nullptr || original == INVALID_HANDLE_VALUE) return nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), original, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

int spawn(const char* application, const char* file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file);
        return 100;
    }
    std::string command_line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = inheritable(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(application, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "CreateProcessA failed: %lu\n", GetLastError());
        return 101;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 102;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

int hold(const char* file, const char* release) {
    platform::TraceFile trace;
    if (!platform::trace_file_create(file, trace)) return 103;
    const char line[] = "held by another writer\r\n";
    if (!platform::trace_file_write(trace, line, sizeof line - 1)) return 104;
    std::printf("holding\n");
    std::fflush(stdout);
    int waited = 0;
    for (; waited < 600000 && GetFileAttributesA(release) == INVALID_FILE_ATTRIBUTES; waited += 10) Sleep(10);
    platform::trace_file_close(trace);
    return waited < 600000 ? 0 : 106;
}

int read(const char* file) {
    const HANDLE handle = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 105;
    CloseHandle(handle);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "spawn") == 0) return spawn(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0) return hold(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) return read(argv[2]);
    std::fprintf(stderr, "usage: wine-test-helper spawn APPLICATION FILE | hold FILE RELEASE | read FILE\n");
    return 2;
}
