#include "support/process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>

double monotonic_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

Process::Process(const std::string& program, const std::vector<std::string>& args, const std::string& directory,
                 SilentFailure silent_failure)
    : program_(program), args_(args), directory_(directory), silent_failure_(silent_failure) {
    start();
}

void Process::start() {
    result_ = {};
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    // Made before the fork: between fork and exec the child may only make
    // async-signal-safe calls, since another thread of the test (a simulator,
    // a scripted peer) can hold the allocator's lock at the fork, and the
    // child would wait for it forever.
    std::vector<char*> argv{const_cast<char*>(program_.c_str())};
    for (const auto& a : args_) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    started_ = monotonic_seconds();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]), close(out[1]), close(err[0]), close(err[1]);
        // Nothing else of the test goes with the program: a listening socket
        // of a simulator kept by a long-lived child (Wine's services) would
        // hold its address for later tests, another run's pipe its end.
        close_range(3, ~0U, 0);
        if (chdir(directory_.c_str()) != 0) _exit(126);
        execvp(program_.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    fds_[0] = out[0];
    fds_[1] = err[0];
}

Process::~Process() {
    // A test that gave up on the program must not wait for it forever.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        wait_once();
    }
}

bool Process::pump(int timeout_ms) {
    pollfd fds[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0) return false;
    std::string* sinks[2] = {&result_.out, &result_.err};
    bool read_any = false;
    for (int i = 0; i < 2; ++i) {
        if (fds_[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = read(fds_[i], buffer, sizeof buffer);
        if (n > 0) {
            sinks[i]->append(buffer, static_cast<std::size_t>(n));
            read_any = true;
        } else {
            close(fds_[i]);
            fds_[i] = -1;
        }
    }
    return read_any || fds_[0] >= 0 || fds_[1] >= 0;
}

std::string Process::first_line(int guard_ms) {
    while (result_.out.find('\n') == std::string::npos)
        if (fds_[0] < 0 || !pump(guard_ms)) return {};
    return result_.out.substr(0, result_.out.find('\n'));
}

void Process::signal(int number) {
    if (pid_ > 0) kill(pid_, number);
}

ProcessResult Process::wait() {
    ProcessResult result = wait_once();
    // Only an exit: a program killed by a signal was stopped on purpose.
    if (silent_failure_ == SilentFailure::starts_again && result.exit_code > 0 && result.out.empty() &&
        result.err.empty()) {
        // In the test's own log, so that a run that needed it can be counted.
        std::string command = program_;
        for (const std::string& arg : args_) command += " " + arg;
        std::fprintf(stderr, "note: %s ended with exit code %d and wrote nothing; started once more\n", command.c_str(),
                     result.exit_code);
        start();
        result = wait_once();
    }
    return result;
}

ProcessResult Process::wait_once() {
    int status = 0;
    bool exited = false;
    // Reads until both pipes close, or until the program has ended and what it
    // wrote is drained: processes it leaves behind (a Wine server) may hold
    // the pipes open for much longer.
    while (fds_[0] >= 0 || fds_[1] >= 0) {
        const bool read_any = pump(exited ? 0 : 50);
        if (exited && !read_any) break;
        if (!exited && waitpid(pid_, &status, WNOHANG) == pid_) exited = true;
    }
    for (int& fd : fds_) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    if (!exited) waitpid(pid_, &status, 0);
    pid_ = -1;
    result_.seconds = monotonic_seconds() - started_;
    result_.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result_;
}

ProcessResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::string& directory, SilentFailure silent_failure) {
    Process process(program, args, directory, silent_failure);
    return process.wait();
}
