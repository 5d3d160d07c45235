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

// What wait() does when the program failed without writing a byte to either
// stream. Wine (Debian's 8.0) now and then ends a start that way, exit code
// 1, before the program has written anything (three of some thousands of
// starts in the test command, never a native program). The sensor programs
// write a document or an error line on every path, so for them such an end
// is Wine's, and the start is made once more.
enum class SilentFailure { is_the_result, starts_again };

class Process {
public:
    Process(const std::string& program, const std::vector<std::string>& args, const std::string& directory = ".",
            SilentFailure silent_failure = SilentFailure::is_the_result);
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
    void start();
    ProcessResult wait_once();
    // Reads what arrives within timeout_ms; false when nothing did.
    bool pump(int timeout_ms);

    std::string program_;
    std::vector<std::string> args_;
    std::string directory_;
    SilentFailure silent_failure_;
    pid_t pid_ = -1;
    int fds_[2] = {-1, -1};  // standard output, standard error
    ProcessResult result_;
    double started_ = 0;
};

ProcessResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::string& directory, SilentFailure silent_failure = SilentFailure::is_the_result);

double monotonic_seconds();
