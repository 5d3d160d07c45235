// Everything that differs between Linux and Windows, and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

#ifdef _WIN32
inline constexpr char directory_separator = '\\';
#else
inline constexpr char directory_separator = '/';
#endif

// Keeps descriptors 0, 1 and 2 taken, so that no file or socket the run opens
// can land on a closed standard stream: the document would go into it.
void reserve_standard_streams();

// The working directory as the system reports it; empty if it cannot be read.
std::string working_directory();

// True for a path that names its file without the working directory.
bool is_absolute_path(std::string_view path);

// True only for an existing regular file; a directory does not count.
bool is_regular_file(const std::string& path);

// The program's arguments after its own name, split by the rules of the
// platform (on Windows from the raw command line, see split_command_line).
std::vector<std::string> arguments(int argc, char** argv);

// Splits a raw command line: the first word (the program) is dropped.
std::vector<std::string> split_command_line(std::string_view raw);

void sleep_ms(unsigned milliseconds);

// The socket errors a failed call can report (Snap7 gives the system's
// number), as the platform numbers them.
struct SocketErrors {
    int refused;           // nothing listens on the port
    int reset;             // the peer reset or closed the connection
    int timed_out;         // no answer in time
    int host_unreachable;  // also what Snap7 reports for a connect it gave up on
    int net_unreachable;
};
extern const SocketErrors socket_errors;

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};
TimeOfDay local_time_of_day();

// The trace file: created for writing while other processes may read it but
// not write it. Creation fails, without touching the file, while another
// process holds it.
struct TraceFile {
    std::intptr_t handle = -1;
};
// Why the trace file could not be created.
enum class CreateFailure {
    Held,          // another process holds it (a traced run at the same time)
    NoPermission,  // the file or its folder may not be written
    NoFolder,      // a folder on its path does not exist
    Other,         // see the system's text
};
struct CreateError {
    CreateFailure failure = CreateFailure::Other;
    std::string system_text;  // the system's own words for the error
};
// error, when given, says why on failure.
bool trace_file_create(const std::string& path, TraceFile& file, CreateError* error = nullptr);
bool trace_file_write(TraceFile& file, const char* data, std::size_t size);
bool trace_file_close(TraceFile& file);

// Makes content the file's, replacing the file if there is one: written to a
// new file beside it first, then renamed over it, so that a reader finds the
// old file or the new one, never a part. False on failure, with the
// system's words in error; the new file is then gone again.
bool replace_file(const std::string& path, std::string_view content, std::string& error);

// Write the whole buffer, byte for byte; false on an I/O error.
bool write_stdout(const char* data, std::size_t size);
bool write_stderr(const char* data, std::size_t size);

}  // namespace platform
