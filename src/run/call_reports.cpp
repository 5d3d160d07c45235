#include "run/call_reports.h"

#include "messages/messages.h"
#include "plc/connection.h"
#include "run/person_notes.h"
#include "run/wait_deadline.h"
#include "text/text.h"
#include "trace/connection_lines.h"

namespace run {

namespace {

struct FailureText {
    std::string text;
    bool hinted = false;
    document::ErrorCause cause = document::ErrorCause::Other;
};

// Snap7's words first; the hint follows them only. (A negative result names
// no refusal, so it gets no hint.)
FailureText failure_text(const StartUp& startup, int result, const HintOf& hint_of) {
    if (past_wait_deadline(startup))
        return {messages::run_time_limit_reached(startup.time_limit.count()), false, document::ErrorCause::TimeLimit};
    const std::optional<std::string> error = snap7_result_text(result);
    if (!error) return {std::string(messages::no_error_text)};
    const messages::Hint hint = hint_of ? hint_of(result) : messages::Hint{};
    return {messages::with_hint(*error, hint.text), !hint.text.empty(), hint.cause};
}

}  // namespace

void report_failure(Results& results, std::string_view label, std::string_view error, document::ErrorCause cause) {
    trace::call_failed(results.trace, label, error);
    document::add_error(results.document, text::trimmed(label) + ": " + std::string(error), cause);
}

// A failure with a hint also goes to whoever runs the program by hand.
bool succeeded_else_reported(const StartUp& startup, Results& results, int result, std::string_view label,
                             const HintOf& hint_of) {
    if (result == 0) {
        trace::call_succeeded(results.trace, label);
        return true;
    }
    const FailureText failure = failure_text(startup, result, hint_of);
    report_failure(results, label, failure.text, failure.cause);
    if (failure.hinted) tell_again(startup, results.document, text::trimmed(label) + ": " + failure.text);
    return false;
}

std::optional<std::string> snap7_result_text(int result) {
    if (result < 0) return std::string(messages::library_error);
    const std::optional<std::string> snap7_text = plc::error_text(result);
    if (!snap7_text) return std::nullopt;
    return messages::snap7_error(*snap7_text);
}

}  // namespace run
