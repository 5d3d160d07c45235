#include "run/run_sequence.h"

#include "platform/platform.h"
#include "plc/area_read.h"
#include "plc/connection.h"
#include "report/sensor_output.h"
#include "report/trace_log.h"
#include "run/parameter_line.h"
#include "run/profile.h"
#include "run/run_state.h"
#include "text/failure.h"
#include "text/text.h"

namespace {

constexpr unsigned trace_failure_pause_ms = 1000;

std::string closing_text(const RunState& run) {
    const char* kind = text::position_of("OverView", run.parameter_line) ? "SPS-Words" : "Word-Values";
    return "(SPS) " + run.description + ": " + kind + " for " + run.area_token;
}

// The connected part of the run; false when the clock read ended the run.
bool read_connected(RunState& run) {
    if (run.controller_type != "LOGO!" && !read_controller_clock(run)) return false;
    run.area_token = area_token(run.parameter_line);
    run.byte_count = 2 * static_cast<std::int64_t>(run.word_count);
    area_read(run, run.area_token);
    if (!run.error) closing_text_line(run, closing_text(run));
    disconnect(run);
    return true;
}

}  // namespace

int run_sensor(RunState& run, const std::vector<std::string>& arguments) {
    const std::string separator(1, platform::directory_separator);
    run.parameter_line = join_parameter_line(arguments);
    run.profile_path = run.base_directory + separator + (arguments.empty() ? std::string() : arguments[0]);

    if (!platform::is_regular_file(run.profile_path)) {
        early_error_output(run, "Error 1006: Profile " + run.profile_path + " missing...");
        return 0;
    }
    interpret_parameter_line(run);

    if (text::position_of("Profiler.Prf", run.parameter_line) &&
        !open_trace_log(run, run.base_directory + separator + "Profiler.Trc")) {
        plain_line(run, "* Trace-File failed...");
        flush_document(run);
        platform::sleep_ms(trace_failure_pause_ms);
        return 0;
    }

    read_profile(run);
    if (run.controller_address.empty() || run.rack_text.empty() || run.slot_text.empty()) {
        early_error_output(run, "Error 1007: Profile Parameters invalid...");
        return 0;
    }
    run.rack = text::parse_integer(run.rack_text);
    run.slot = text::parse_integer(run.slot_text);
    run.connection_address = run.controller_address;

    trace(run, "QEL " + run.program_name + " Ver " + run.version + " / " + run.version_date);
    trace(run, "QEL Params: " + display_form(run.parameter_line, run.profile_label));
    trace(run, "QEL IP=" + run.controller_address + ",SPS=" + run.controller_type);
    trace(run, "SPS Starting Connection...");

    run.client.create();
    limit_waits(run);
    document_header(run);
    if (connect(run) && !read_connected(run)) return 0;  // the fatal error output ended the run
    document_footer(run);
    trace(run, "SPS Ending Connection...");
    run.client.destroy();
    close_trace_log(run);
    return 0;
}

int failure_exit(RunState& run, const char* program, const std::exception& failure) {
    // What the run wrote before the failure still reaches its readers.
    try {
        flush_document(run);
    } catch (const IoFailure&) {
    }
    try {
        flush_trace_log(run);
    } catch (const IoFailure&) {
    }
    // CR LF like every other line the program writes, on every platform.
    const std::string report = std::string(program) + ": " + failure.what() + "\r\n";
    platform::write_stderr(report.data(), report.size());
    return 1;
}
