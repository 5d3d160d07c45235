// Runs a program in a given directory and collects what it wrote.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct ProcessResult {
    std::string out;
    std::string err;
    int exit_code = -1;  // -1 when killed by a signal
    double seconds = 0;
};

class Process {
public:
    Process(const std::string& program, const std::vector<std::string>& args, const std::string& directory);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    ProcessResult wait();

private:
    pid_t pid_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    double started_ = 0;
};

ProcessResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::string& directory);

double monotonic_seconds();
