// Entry point of the sensor programs and the monitoring plugin; each program
// has its own output format (BRIMTOQUEL_FORMAT, a name of the format
// registry), which --format= overrides.
#include "platform/platform.h"
#include "run/run_sequence.h"
#include "text/failure.h"

#ifndef BRIMTOQUEL_FORMAT
#define BRIMTOQUEL_FORMAT "prtg"
#endif
#ifndef BRIMTOQUEL_PROGRAM
#define BRIMTOQUEL_PROGRAM "brimtoquel"
#endif

int main(int argc, char** argv) {
    run::StartUp startup;
    startup.deadline = std::chrono::steady_clock::now() + startup.time_limit;
    platform::reserve_standard_streams();
    startup.program = BRIMTOQUEL_PROGRAM;
    startup.format = BRIMTOQUEL_FORMAT;
    startup.base_directory = platform::working_directory();
    run::Results results;
    int code = 0;
    try {
        std::vector<std::string> arguments = platform::arguments(argc, argv);
        if (run::choose_output(startup, results, arguments)) code = run::run_sensor(startup, results, arguments);
        run::write_document(startup, results);
    } catch (const ParseFailure& failure) {
        code = run::failure_exit(startup, results, failure);
    } catch (const IoFailure& failure) {
        code = run::failure_exit(startup, results, failure);
    }
    return run::output_format(startup).exit_code(results.document, code);
}
