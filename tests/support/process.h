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
    Process(const std::string& program, const std::vector<std::string>& args, const std::string& directory = ".");
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The first line on standard output, without its end; empty when the
    // program ends, or writes nothing for guard_ms, before a whole line.
    std::string first_line(int guard_ms = 20000);
    void signal(int number);
    // Waits for the end and returns everything the program wrote.
    ProcessResult wait();

private:
    // Reads what arrives within timeout_ms; false when nothing did.
    bool pump(int timeout_ms);

    pid_t pid_ = -1;
    int fds_[2] = {-1, -1};  // standard output, standard error
    ProcessResult result_;
    double started_ = 0;
};

ProcessResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::string& directory);

double monotonic_seconds();
