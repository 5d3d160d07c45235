#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/platform.h"

namespace platform {

const SocketErrors socket_errors{ECONNREFUSED, ECONNRESET, ETIMEDOUT, EHOSTUNREACH, ENETUNREACH};

void reserve_standard_streams() {
    // Read-only, so that writing the document to a closed standard output
    // fails and is reported as a failed write.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int placeholder = open("/dev/null", O_RDONLY);
        if (placeholder >= 0 && placeholder != fd) {
            dup2(placeholder, fd);
            close(placeholder);
        }
    }
}

std::string working_directory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool is_absolute_path(std::string_view path) { return !path.empty() && path[0] == '/'; }

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> arguments(int argc, char** argv) {
    // The shell has split the line already. An empty argument ("") is skipped
    // and does not shift the later ones, as where the program splits the line
    // itself.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '\0') args.emplace_back(argv[i]);
    return args;
}

void sleep_ms(unsigned milliseconds) {
    struct timespec ts {
        static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L
    };
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

TimeOfDay local_time_of_day() {
    const time_t now = time(nullptr);
    struct tm parts {};
    if (!localtime_r(&now, &parts)) return {};
    return {parts.tm_hour, parts.tm_min, parts.tm_sec};
}

namespace {

bool create_failed(int system_error, CreateError* error) {
    if (!error) return false;
    switch (system_error) {
        case EWOULDBLOCK: error->failure = CreateFailure::Held; break;
        case EACCES:
        case EPERM: error->failure = CreateFailure::NoPermission; break;
        case ENOENT:
        case ENOTDIR: error->failure = CreateFailure::NoFolder; break;
        default: error->failure = CreateFailure::Other; break;
    }
    // The program never sets a locale: the C locale's English texts.
    error->system_text = std::strerror(system_error);
    return false;
}

}  // namespace

bool trace_file_create(const std::string& path, TraceFile& file, CreateError* error) {
    // Open without truncating: the file is emptied only once the lock is held,
    // so a run that loses the race leaves the winner's lines alone.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return create_failed(errno, error);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
        const int system_error = errno;
        close(fd);
        return create_failed(system_error, error);
    }
    file.handle = fd;
    return true;
}

namespace {

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool trace_file_write(TraceFile& file, const char* data, std::size_t size) {
    return file.handle >= 0 && write_all(static_cast<int>(file.handle), data, size);
}

bool trace_file_close(TraceFile& file) {
    if (file.handle < 0) return true;
    const int rc = close(static_cast<int>(file.handle));
    file.handle = -1;
    return rc == 0;
}

bool replace_file(const std::string& path, std::string_view content, std::string& error) {
    // Beside the file, so that the rename stays within its file system; the
    // process id keeps runs that write the same file at once apart.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(temporary.c_str(), flags, 0644);
    // Left by a process of this id that ended before renaming it.
    if (fd < 0 && errno == EEXIST && unlink(temporary.c_str()) == 0) fd = open(temporary.c_str(), flags, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = write_all(fd, content.data(), content.size());
    int system_error = errno;
    const bool closed = close(fd) == 0;
    if (written && !closed) system_error = errno;
    if (written && closed && rename(temporary.c_str(), path.c_str()) == 0) return true;
    if (written && closed) system_error = errno;
    unlink(temporary.c_str());
    error = std::strerror(system_error);
    return false;
}

bool write_stdout(const char* data, std::size_t size) { return write_all(STDOUT_FILENO, data, size); }

bool write_stderr(const char* data, std::size_t size) { return write_all(STDERR_FILENO, data, size); }

}  // namespace platform
