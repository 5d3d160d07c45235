// Entry point of the sensor programs; the output flavour is fixed per program.
#include "platform/platform.h"
#include "report/sensor_output.h"
#include "run/run_sequence.h"
#include "run/run_state.h"
#include "text/failure.h"

#ifndef BRIMTOQUEL_FLAVOUR
#define BRIMTOQUEL_FLAVOUR Xml
#endif
#ifndef BRIMTOQUEL_PROGRAM
#define BRIMTOQUEL_PROGRAM "brimtoquel"
#endif

int main(int argc, char** argv) {
    RunState run;
    run.deadline = std::chrono::steady_clock::now() + run_time_limit;
    platform::reserve_standard_streams();
    run.flavour = Flavour::BRIMTOQUEL_FLAVOUR;
    run.base_directory = platform::working_directory();
    try {
        const int code = run_sensor(run, platform::arguments(argc, argv));
        flush_document(run);
        return code;
    } catch (const ParseFailure& failure) {
        return failure_exit(run, BRIMTOQUEL_PROGRAM, failure);
    } catch (const IoFailure& failure) {
        return failure_exit(run, BRIMTOQUEL_PROGRAM, failure);
    }
}
