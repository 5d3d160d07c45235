#include "support/process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <stdexcept>

double monotonic_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

Process::Process(const std::string& program, const std::vector<std::string>& args, const std::string& directory) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    started_ = monotonic_seconds();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]), close(out[1]), close(err[0]), close(err[1]);
        if (chdir(directory.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_fd_ = out[0];
    err_fd_ = err[0];
}

Process::~Process() {
    if (pid_ > 0) wait();
}

ProcessResult Process::wait() {
    ProcessResult result;
    pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    char buffer[4096];
    int status = 0;
    bool exited = false;
    // Reads until both pipes close, or until the program has ended and what it
    // wrote is drained: processes it leaves behind (a Wine server) may hold
    // the pipes open for much longer.
    for (;;) {
        const int ready = poll(fds, 2, exited ? 0 : 50);
        bool read_any = false;
        for (int i = 0; ready > 0 && i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
                read_any = true;
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
        if (fds[0].fd < 0 && fds[1].fd < 0) break;
        if (exited && !read_any) break;
        if (!exited && waitpid(pid_, &status, WNOHANG) == pid_) exited = true;
    }
    for (pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    if (!exited) waitpid(pid_, &status, 0);
    pid_ = -1;
    result.seconds = monotonic_seconds() - started_;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

ProcessResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::string& directory) {
    Process process(program, args, directory);
    return process.wait();
}
