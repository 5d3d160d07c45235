#include "run/run_sequence.h"

#include "platform/platform.h"
#include "plc/s7_client.h"
#include "report/controller_report.h"
#include "report/messages.h"
#include "run/controller_steps.h"
#include "run/parameter_line.h"
#include "run/profile.h"
#include "run/version.h"
#include "text/failure.h"
#include "text/text.h"

namespace run {

namespace {

constexpr unsigned trace_failure_pause_ms = 1000;

std::string closing_text(const Selection& selection, const Profile& profile) {
    const char* kind = selection.overview_text ? "SPS-Words" : "Word-Values";
    return "(SPS) " + profile.description + ": " + kind + " for " + selection.area_token;
}

}  // namespace

int run_sensor(const StartUp& startup, Results& results, const std::vector<std::string>& arguments) {
    report::Document& doc = results.document;
    doc.flavour = startup.flavour;
    const std::string separator(1, platform::directory_separator);
    const std::string parameter_line = join_parameter_line(arguments);
    const std::string profile_path = startup.base_directory + separator + (arguments.empty() ? "" : arguments[0]);

    if (!platform::is_regular_file(profile_path)) {
        report::early_error_output(doc, report::messages::profile_missing(profile_path));
        return 0;
    }
    const Selection selection = interpret_parameter_line(parameter_line);

    if (selection.traced &&
        !report::open_trace_log(results.trace, startup.base_directory + separator + "Profiler.Trc")) {
        report::plain_line(doc, report::messages::trace_file_failed);
        report::flush_document(doc);
        platform::sleep_ms(trace_failure_pause_ms);
        return 0;
    }

    const Profile profile = read_profile(profile_path, selection);
    if (profile.controller_address.empty() || profile.rack_text.empty() || profile.slot_text.empty()) {
        report::early_error_output(doc, report::messages::profile_invalid);
        return 0;
    }
    const Controller controller{startup, selection, profile, text::parse_integer(profile.rack_text),
                                text::parse_integer(profile.slot_text)};

    report::run_banner(results.trace, version::program, version::number, version::date,
                       display_form(parameter_line, profile.profile_label), profile.controller_address,
                       profile.controller_type);

    plc::TS7Client client;
    client.create();
    limit_waits(controller, client);
    report::document_header(doc);
    const bool connected = connect(controller, client, results);
    if (connected) {
        // S7 controllers show their clock; a LOGO! has none to ask.
        if (profile.controller_type != "LOGO!" && !read_clock(client, results)) {
            end_connection(client, results, connected);
            return 0;
        }
        read_and_show(controller, client, results);
        if (!doc.error) report::closing_text_line(doc, closing_text(selection, profile));
    }
    report::document_footer(doc);
    end_connection(client, results, connected);
    return 0;
}

int failure_exit(Results& results, const char* program, const std::exception& failure) {
    // What the run wrote before the failure still reaches its readers.
    try {
        report::flush_document(results.document);
    } catch (const IoFailure&) {
    }
    try {
        report::flush_trace_log(results.trace);
    } catch (const IoFailure&) {
    }
    // CR LF like every other line the program writes, on every platform.
    const std::string report = std::string(program) + ": " + failure.what() + "\r\n";
    platform::write_stderr(report.data(), report.size());
    return 1;
}

}  // namespace run
