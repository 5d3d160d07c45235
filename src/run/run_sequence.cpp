#include "run/run_sequence.h"

#include "platform/platform.h"
#include "plc/s7_client.h"
#include "report/controller_report.h"
#include "report/messages.h"
#include "report/usage.h"
#include "run/channel_plan.h"
#include "run/controller_steps.h"
#include "run/cpu_state_step.h"
#include "run/parameter_line.h"
#include "run/plugin_options.h"
#include "run/profile.h"
#include "run/selection_words.h"
#include "run/version.h"
#include "text/failure.h"
#include "text/text.h"

namespace run {

namespace {

constexpr unsigned trace_failure_pause_ms = 1000;

bool is_any_of(const std::string& s, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words)
        if (s == word) return true;
    return false;
}

// The second word of the line as the user wrote it; empty when there is none.
std::string shown_selection(const Selection& selection) {
    return text::position_of(" ", selection.parameter_line) ? text::trimmed(selection.selection_token) : "";
}

std::string closing_text(const Selection& selection, const Profile& profile) {
    const char* kind = selection.names_sps_words ? "SPS-Words" : "Word-Values";
    return "(SPS) " + profile.description + ": " + kind + " for " + selection.area_token;
}

}  // namespace

int run_sensor(const StartUp& given_startup, Results& results, const std::vector<std::string>& given_arguments) {
    report::Document& doc = results.document;
    StartUp startup = given_startup;
    std::vector<std::string> arguments = given_arguments;
    if (startup.flavour == report::Flavour::Plugin && !take_plugin_options(startup, arguments, doc)) return 0;
    const std::string separator(1, platform::directory_separator);
    if (arguments.size() == 1 && is_any_of(arguments[0], {"--help", "-h", "/?"})) {
        report::usage(doc, startup.program);
        return 0;
    }
    if (arguments.size() == 1 && is_any_of(arguments[0], {"--version", "-V"})) {
        report::version(doc, startup.program, version::number, version::date);
        return 0;
    }
    const std::string parameter_line = join_parameter_line(arguments);
    const std::string profile_name = arguments.empty() ? "" : arguments[0];
    const std::string profile_path =
        platform::is_absolute_path(profile_name) ? profile_name : startup.base_directory + separator + profile_name;

    if (!platform::is_regular_file(profile_path)) {
        report::early_error_output(doc, report::messages::profile_missing(profile_path));
        // Whoever starts it by hand without arguments learns where to look.
        if (arguments.empty()) report::diagnostic(startup.program, report::messages::see_help);
        return 0;
    }
    const Selection selection = interpret_parameter_line(parameter_line);
    // The run goes on without the words it does not know; whoever wrote them
    // learns what they probably meant.
    const std::vector<std::string> selection_warnings = stray_word_warnings(selection);
    for (const std::string& warning : selection_warnings) report::diagnostic(startup.program, warning);

    const std::string trace_path = startup.base_directory + separator + "Profiler.Trc";
    platform::CreateError trace_error;
    if (selection.traced && !report::open_trace_log(results.trace, trace_path, &trace_error)) {
        report::early_error_output(doc, report::messages::trace_file_failed);
        report::diagnostic(startup.program, report::messages::trace_file_not_opened(trace_path, trace_error));
        write_document(startup, results);
        platform::sleep_ms(trace_failure_pause_ms);
        return 0;
    }

    if (selection.walked.empty()) {
        report::early_error_output(doc, report::messages::selection_names_no_area(shown_selection(selection)));
        return 0;
    }
    if (selection.word_count <= 0) {
        report::early_error_output(
            doc, report::messages::selection_reads_no_word(shown_selection(selection), selection.walks_overview));
        return 0;
    }

    Profile profile = read_profile(profile_path, selection);
    if (const std::vector<std::string> missing = missing_keys(profile); !missing.empty()) {
        report::early_error_output(doc, report::messages::profile_invalid_lacking(missing, profile.keys_without_blank));
        report::diagnostic(startup.program,
                           report::messages::profile_lacks(profile_path, missing, profile.keys_without_blank));
        return 0;
    }
    read_numbers(profile);
    const ChannelPlan plan = plan_channels(selection, profile);
    const RunSettings settings{startup, selection, profile, plan};

    report::run_banner(results.trace, version::program, version::number, version::date,
                       display_form(parameter_line, profile.profile_label), profile.controller_address,
                       profile.controller_type, selection_warnings);

    plc::TS7Client client;
    client.create();
    limit_waits(settings, client);
    report::document_header(doc);
    const bool connected = connect(settings, client, results);
    if (connected) {
        // S7 controllers show their clock; a LOGO! has none to ask.
        if (!profile.is_logo() && !read_clock(client, results)) {
            end_connection(client, results, connected);
            return 0;
        }
        const std::optional<report::RunState> run_state = ask_run_state(settings, client, results);
        read_and_show(settings, client, results);
        if (!doc.error) {
            if (run_state) report::run_state_channel(doc, *run_state);
            report::closing_text_line(
                doc, closing_text(selection, profile) + (run_state ? report::run_state_remark(*run_state) : ""));
        }
    }
    report::document_footer(doc);
    end_connection(client, results, connected);
    return 0;
}

void write_document(const StartUp& startup, Results& results) {
    report::flush_document(results.document, report::output_format(startup.flavour));
}

int failure_exit(const StartUp& startup, Results& results, const std::exception& failure) {
    // The monitor gets a document it can read, with the failure in it.
    report::failure_output(results.document, report::messages::run_failed(failure.what()));
    try {
        write_document(startup, results);
    } catch (const IoFailure&) {
    }
    try {
        report::flush_trace_log(results.trace);
    } catch (const IoFailure&) {
    }
    report::diagnostic(startup.program, failure.what());
    return 1;
}

}  // namespace run
