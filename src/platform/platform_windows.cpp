#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/platform.h"

namespace platform {

// Winsock's WSAECONNREFUSED, WSAECONNRESET, WSAETIMEDOUT, WSAEHOSTUNREACH and
// WSAENETUNREACH, without bringing winsock2.h in after windows.h.
const SocketErrors socket_errors{10061, 10054, 10060, 10065, 10051};

namespace {

HANDLE to_handle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

bool write_all(HANDLE handle, const char* data, std::size_t size) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

// Windows hands out handles, not the lowest free number: a file opened while
// standard output is closed never becomes it.
void reserve_standard_streams() {}

std::string working_directory() {
    // The directory may change between the two calls; retry until it fits.
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    while (size != 0) {
        std::string directory(size, '\0');
        const DWORD length = GetCurrentDirectoryA(size, directory.data());
        if (length == 0) break;
        if (length < size) {
            directory.resize(length);
            return directory;
        }
        size = length;
    }
    return {};
}

bool is_absolute_path(std::string_view path) {
    // "\\server\share\x", "\x" (the current drive's root) and "C:\x" or "C:/x".
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (!path.empty() && separator(path[0])) return true;
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           separator(path[2]);
}

bool is_regular_file(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::vector<std::string> arguments(int, char**) {
    // The C runtime's argv follows other rules (backslash escapes, "" as an
    // empty argument), so the raw line is split here.
    return split_command_line(GetCommandLineA());
}

void sleep_ms(unsigned milliseconds) { Sleep(milliseconds); }

TimeOfDay local_time_of_day() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wHour, now.wMinute, now.wSecond};
}

namespace {

// The system's text for an error, without the line end it carries.
std::string system_text(DWORD system_error) {
    char* buffer = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, system_error, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length && buffer ? std::string(buffer, length) : "system error " + std::to_string(system_error);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    return text;
}

bool create_failed(DWORD system_error, CreateError* error) {
    if (!error) return false;
    switch (system_error) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: error->failure = CreateFailure::Held; break;
        case ERROR_ACCESS_DENIED: error->failure = CreateFailure::NoPermission; break;
        case ERROR_PATH_NOT_FOUND: error->failure = CreateFailure::NoFolder; break;
        default: error->failure = CreateFailure::Other; break;
    }
    error->system_text = system_text(system_error);
    return false;
}

}  // namespace

bool trace_file_create(const std::string& path, TraceFile& file, CreateError* error) {
    // While another process has the file open for writing, CREATE_ALWAYS fails
    // with a sharing violation before it truncates anything.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return create_failed(GetLastError(), error);
    file.handle = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

bool trace_file_write(TraceFile& file, const char* data, std::size_t size) {
    return file.handle >= 0 && write_all(to_handle(file.handle), data, size);
}

bool trace_file_close(TraceFile& file) {
    if (file.handle < 0) return true;
    const BOOL ok = CloseHandle(to_handle(file.handle));
    file.handle = -1;
    return ok != 0;
}

bool replace_file(const std::string& path, std::string_view content, std::string& error) {
    // Beside the file, so that the move stays within its volume; the process
    // id keeps runs that write the same file at once apart.
    const std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    const HANDLE handle =
        CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = system_text(GetLastError());
        return false;
    }
    const bool written = write_all(handle, content.data(), content.size());
    DWORD system_error = GetLastError();
    const bool closed = CloseHandle(handle) != 0;
    if (written && !closed) system_error = GetLastError();
    // Without MOVEFILE_REPLACE_EXISTING an existing file stops the move.
    if (written && closed && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    if (written && closed) system_error = GetLastError();
    DeleteFileA(temporary.c_str());
    error = system_text(system_error);
    return false;
}

// WriteFile passes the bytes on unchanged, so the CR LF line ends the
// document carries never become CR CR LF as through a text-mode stream.
bool write_stdout(const char* data, std::size_t size) { return write_all(GetStdHandle(STD_OUTPUT_HANDLE), data, size); }

bool write_stderr(const char* data, std::size_t size) { return write_all(GetStdHandle(STD_ERROR_HANDLE), data, size); }

}  // namespace platform
