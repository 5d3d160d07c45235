// Entry point of the sensor programs; the output flavour is fixed per program.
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
    startup.deadline = std::chrono::steady_clock::now() + run::run_time_limit;
    platform::reserve_standard_streams();
    startup.program = BRIMTOQUEL_PROGRAM;
    startup.flavour = report::Flavour::BRIMTOQUEL_FLAVOUR;
    startup.base_directory = platform::working_directory();
    run::Results results;
    try {
        const int code = run::run_sensor(startup, results, platform::arguments(argc, argv));
        run::write_document(startup, results);
        return code;
    } catch (const ParseFailure& failure) {
        return run::failure_exit(startup, results, failure);
    } catch (const IoFailure& failure) {
        return run::failure_exit(startup, results, failure);
    }
}
