#include "trace/connection_lines.h"

#include "text/text.h"

namespace trace {

namespace {

std::string connection_type_text(std::uint16_t type) {
    switch (type) {
        case 1: return "PG";
        case 2: return "OP";
        case 3: return "S7 Basic";
        default: return text::decimal_text(type);
    }
}

}  // namespace

void run_banner(TraceLog& log, std::string_view program, std::string_view version, std::string_view version_date,
                std::string_view shown_parameters, std::string_view address, std::string_view controller_type,
                const std::vector<std::string>& parameter_warnings) {
    add_line(log, "QEL " + std::string(program) + " Ver " + std::string(version) + " / " + std::string(version_date));
    add_line(log, "QEL Params: " + std::string(shown_parameters));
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

void call_failed(TraceLog& log, std::string_view label, std::string_view error) {
    add_line(log, "SPS " + text::trimmed(label) + " --> " + std::string(error));
}

std::string clock_text(const plc::ClockTime& time) {
    std::string out;
    text::append_two_digits(out, time.day);
    out += '.';
    text::append_two_digits(out, time.month);
    out += '.';
    text::append_two_digits(out, time.year % 100);
    out += ' ';
    text::append_two_digits(out, time.hour);
    out += ':';
    text::append_two_digits(out, time.minute);
    return out;
}

void controller_clock(TraceLog& log, const plc::ClockTime& time) {
    add_line(log, "PDU Date/Time: " + clock_text(time));
}

void fatal_error(TraceLog& log, std::string_view message) { add_line(log, "SPS " + std::string(message)); }

void ending_connection(TraceLog& log) { add_line(log, "SPS Ending Connection..."); }

}  // namespace trace
