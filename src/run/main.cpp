// Entry point of the sensor programs and the monitoring plugin; the output
// format is fixed per program.
#include "platform/platform.h"
#include "run/run_sequence.h"
#include "text/failure.h"

#ifndef BRIMTOQUEL_FLAVOUR
#define BRIMTOQUEL_FLAVOUR Xml
#endif
#ifndef BRIMTOQUEL_PROGRAM
#define BRIMTOQUEL_PROGRAM "brimtoquel"
#endif

int main(int argc, char** argv) {
    run::StartUp startup;
    startup.deadline = std::chrono::steady_clock::now() + startup.time_limit;
    platform::reserve_standard_streams();
    startup.program = BRIMTOQUEL_PROGRAM;
    startup.flavour = report::Flavour::BRIMTOQUEL_FLAVOUR;
    startup.base_directory = platform::working_directory();
    run::Results results;
    int code = 0;
    try {
        code = run::run_sensor(startup, results, platform::arguments(argc, argv));
        run::write_document(startup, results);
    } catch (const ParseFailure& failure) {
        code = run::failure_exit(startup, results, failure);
    } catch (const IoFailure& failure) {
        code = run::failure_exit(startup, results, failure);
    }
    return report::output_format(startup.flavour).exit_code(results.document, code);
}
