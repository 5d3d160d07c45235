#include "run/run_sequence.h"

#include "messages/messages.h"
#include "plan/channel_plan.h"
#include "platform/platform.h"
#include "plc/client.h"
#include "profile/profile.h"
#include "run/controller_steps.h"
#include "run/cpu_state_step.h"
#include "run/document_output.h"
#include "run/person_notes.h"
#include "selection/parameter_line.h"
#include "selection/selection_hints.h"
#include "selection/selection_words.h"
#include "settings/program_options.h"
#include "settings/usage.h"
#include "text/failure.h"
#include "text/text.h"
#include "trace/connection_lines.h"
#include "version.h"

namespace run {

namespace {

constexpr unsigned trace_failure_pause_ms = 1000;

// The second word of the line as the user wrote it; empty when there is none.
std::string shown_selection(const std::string& parameter_line) {
    return text::position_of(" ", parameter_line) ? text::trimmed(selection::selection_token(parameter_line)) : "";
}

std::string closing_text(const selection::Selection& selection, const profile::Profile& profile) {
    const char* kind = selection.names_sps_words ? "SPS-Words" : "Word-Values";
    if (selection.reads_lines) {
        const std::string lines = selection.tag.empty() ? "Lines" : "Lines tagged " + selection.tag;
        return "(SPS) " + profile.description + ": " + kind + " for " + lines;
    }
    return "(SPS) " + profile.description + ": " + kind + " for " + selection.area_token;
}

}  // namespace

bool choose_output(StartUp& startup, Results& results, std::vector<std::string>& arguments) {
    settings::OutputOptions options;
    if (!settings::take_output_options(arguments, options, results.document)) return false;
    startup.chosen_format = options.format;
    startup.output_file = options.file;
    return true;
}

int run_sensor(const StartUp& given_startup, Results& results, const std::vector<std::string>& given_arguments) {
    document::Document& doc = results.document;
    StartUp startup = given_startup;
    std::vector<std::string> arguments = given_arguments;
    if (program_format(startup).settings().takes_options) {
        std::chrono::seconds limit = startup.time_limit;
        if (!settings::take_options(arguments, limit, doc, startup.program)) return 0;
        startup.deadline -= startup.time_limit - limit;
        startup.time_limit = limit;
    }
    switch (settings::lone_request(arguments)) {
        case settings::Request::Run: break;
        case settings::Request::Help: settings::usage(doc, startup.program); return 0;
        case settings::Request::Version:
            settings::version(doc, startup.program, version::number, version::date);
            return 0;
    }
    const std::string separator(1, platform::directory_separator);
    const std::string parameter_line = selection::join_parameter_line(arguments);
    doc.selection = shown_selection(parameter_line);
    const std::string profile_name = arguments.empty() ? "" : arguments[0];
    const std::string profile_path =
        platform::is_absolute_path(profile_name) ? profile_name : startup.base_directory + separator + profile_name;

    if (!platform::is_regular_file(profile_path)) {
        document::add_early_error(doc, messages::profile_missing(profile_path), document::ErrorCause::ProfileMissing);
        // Whoever starts it by hand without arguments learns where to look.
        if (arguments.empty()) tell(startup, doc, messages::see_help);
        return 0;
    }
    const selection::Selection selection = selection::interpret_selection(parameter_line);
    // The run goes on without the words it does not know; whoever wrote them
    // learns what they probably meant.
    const std::vector<std::string> selection_warnings = selection::stray_word_warnings(selection);
    for (const std::string& warning : selection_warnings) tell(startup, doc, warning);

    const std::string trace_path = startup.base_directory + separator + "Profiler.Trc";
    platform::CreateError trace_error;
    if (selection.traced && !trace::open_trace_log(results.trace, trace_path, &trace_error)) {
        document::add_early_error(doc, messages::trace_file_failed, document::ErrorCause::TraceFile);
        tell(startup, doc, messages::trace_file_not_opened(trace_path, trace_error));
        write_document(startup, results);
        platform::sleep_ms(trace_failure_pause_ms);
        return 0;
    }

    if (selection.walked.empty() && !selection.reads_lines) {
        document::add_early_error(doc, messages::selection_names_no_area(doc.selection),
                                  document::ErrorCause::Selection);
        return 0;
    }
    if (selection.word_count <= 0 && !selection.reads_lines) {
        document::add_early_error(doc, messages::selection_reads_no_word(doc.selection, selection.walks_overview),
                                  document::ErrorCause::Selection);
        return 0;
    }

    profile::Profile profile = profile::read_profile(profile_path, selection);
    doc.description = profile.description;
    if (const std::vector<std::string> missing = profile::missing_keys(profile); !missing.empty()) {
        document::add_early_error(doc, messages::profile_invalid_lacking(missing, profile.keys_without_blank),
                                  document::ErrorCause::ProfileInvalid);
        tell(startup, doc, messages::profile_lacks(profile_path, missing, profile.keys_without_blank));
        return 0;
    }
    // "Lines" with no line to read is an error, never an empty success.
    // ",Tag=" without a name would read every line unasked.
    if (selection.reads_lines && (profile.lines.empty() || (selection.tag_given && selection.tag.empty()))) {
        document::add_early_error(doc, messages::selection_reads_no_line(doc.selection, selection.tag, profile.tags),
                                  document::ErrorCause::Selection);
        return 0;
    }
    profile::read_numbers(profile);
    const plan::ChannelPlan plan = plan::plan_channels(selection, profile);
    const RunSettings run{startup, selection, profile, plan};

    trace::run_banner(results.trace, version::program, version::number, version::date,
                      selection::display_form(parameter_line, profile.profile_label), profile.controller_address,
                      profile.controller_type, selection_warnings);

    plc::Client client;
    client.create();
    limit_waits(run, client);
    document::open_document(doc);
    const bool connected = connect(run, client, results);
    if (connected) {
        // S7 controllers show their clock; a LOGO! has none to ask.
        if (!profile.is_logo() && !read_clock(client, results)) {
            end_connection(client, results, connected);
            return 0;
        }
        const std::optional<plc::CpuState> run_state = ask_run_state(run, client, results);
        if (selection.reads_lines)
            read_lines_and_show(run, client, results);
        else
            read_and_show(run, client, results);
        if (!doc.error) {
            if (run_state) add_run_state_channel(doc, *run_state);
            document::add_closing_text(
                doc, closing_text(selection, profile) + (run_state ? run_state_remark(*run_state) : ""));
        }
    }
    document::end_document(doc);
    end_connection(client, results, connected);
    return 0;
}

void write_document(const StartUp& startup, Results& results) {
    flush_document(results.document, output_format(startup), startup.output_file);
}

int failure_exit(const StartUp& startup, Results& results, const std::exception& failure) {
    // The monitor gets a document it can read, with the failure in it.
    document::add_failure(results.document, messages::run_failed(failure.what()), document::ErrorCause::Failure);
    try {
        write_document(startup, results);
    } catch (const IoFailure&) {
    }
    try {
        trace::flush_trace_log(results.trace);
    } catch (const IoFailure&) {
    }
    tell_again(startup, results.document, failure.what());
    return 1;
}

}  // namespace run
