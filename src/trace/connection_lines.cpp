/*
 * Writes the trace lines of each step with the controller in fixed wording, all through add_line,
 * so nothing is written while the trace is off. call_failed and fatal_error also record the error
 * in the document. clock_text formats the controller's clock record, putting the zero date-time in
 * place of a record that is not a real date and time.
 */
#include "trace/connection_lines.h"

#include "text/text.h"

namespace trace {

namespace {

std::string connection_type_text(std::uint16_t type) {
    switch (type) {
        // Codes 1 to 3 have names; any other code is shown as its number.
        case 1: return "PG";
        case 2: return "OP";
        case 3: return "S7 Basic";
        default: return text::decimal_text(type);
    }
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12, since it indexes the table.
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

// The last two decimal digits of v.
void append_last_two_digits(std::string& out, int v) {
    // Only the last two digits: 2024 gives "24", 5 gives "05".
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

}  // namespace

void run_banner(TraceLog& log, std::string_view program, std::string_view version, std::string_view version_date,
                std::string_view shown_parameters, std::string_view address, std::string_view controller_type,
                const std::vector<std::string>& parameter_warnings) {
    add_line(log, "QEL " + std::string(program) + " Ver " + std::string(version) + " / " + std::string(version_date));
    add_line(log, "QEL Params: " + std::string(shown_parameters));
    // Warnings come between the parameters and the controller line, one "Wrn " line each.
    for (const std::string& warning : parameter_warnings) add_line(log, "Wrn " + warning);
    add_line(log, "QEL IP=" + std::string(address) + ",SPS=" + std::string(controller_type));
    add_line(log, "SPS Starting Connection...");
}

void connection_type(TraceLog& log, std::uint16_t type) {
    add_line(log, "SPS Connection-Type: " + connection_type_text(type));
}

void connection_retry(TraceLog& log) { add_line(log, "SPS Connection failed - Retry"); }

void connected_by_rack(TraceLog& log, std::string_view address, std::int32_t rack, std::int32_t slot) {
    add_line(log, "SPS Connected: " + std::string(address) + " Rack=" + text::decimal_text(rack) +
                      ", Slot=" + text::decimal_text(slot));
}

void connected_by_tsaps(TraceLog& log, std::string_view address, std::string_view local_tsap,
                        std::string_view remote_tsap) {
    add_line(log, "SPS Connected: " + std::string(address) + ", LTsap=" + std::string(local_tsap) +
                      ", RTsap=" + std::string(remote_tsap));
}

void pdu_requested(TraceLog& log, int size) { add_line(log, "PDU Requested = " + text::decimal_text(size)); }

void pdu_negotiated(TraceLog& log, int size) { add_line(log, "PDU Negotiated = " + text::decimal_text(size)); }

void call_succeeded(TraceLog& log, std::string_view label) { add_line(log, "SPS " + std::string(label) + ": OK"); }

void call_failed(formats::Document& doc, TraceLog& log, std::string_view label, std::string_view error,
                 formats::ErrorCause cause) {
    // The trimmed label goes to both the trace and the document, so padding in a label shows in
    // neither.
    const std::string trimmed_label = text::trimmed(label);
    add_line(log, "SPS " + trimmed_label + " --> " + std::string(error));
    // The document gets "label: error" with the cause, which defaults to Other.
    add_error(doc, trimmed_label + ": " + std::string(error), cause);
}

std::string clock_text(int year, int month, int day, int hour, int minute, int second) {
    // The month is checked before days_in_month is called on it; 29.02.2023 is invalid, 29.02.2024
    // valid. Seconds are checked though never shown.
    const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= days_in_month(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
                       second >= 0 && second <= 59;
    if (!valid) {
        // The zero date-time: 30 December 1899, midnight.
        year = 1899, month = 12, day = 30, hour = 0, minute = 0;
    }
    std::string out;
    append_last_two_digits(out, day);
    out += '.';
    append_last_two_digits(out, month);
    out += '.';
    append_last_two_digits(out, year % 100);
    out += ' ';
    append_last_two_digits(out, hour);
    out += ':';
    append_last_two_digits(out, minute);
    return out;
}

void controller_clock(TraceLog& log, std::string_view clock) { add_line(log, "PDU Date/Time: " + std::string(clock)); }

void fatal_error(formats::Document& doc, TraceLog& log, std::string_view message) {
    add_line(log, "SPS " + std::string(message));
    // Unlike the trace-only writers, this marks the document with a fatal error.
    add_fatal_error(doc, message);
}

void ending_connection(TraceLog& log) { add_line(log, "SPS Ending Connection..."); }

}  // namespace trace
