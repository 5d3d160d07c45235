#include "plc/connection.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>

#include "platform/platform.h"
#include "plc/snap7_api.h"
#include "report/sensor_output.h"
#include "report/trace_log.h"
#include "report/word_decoding.h"
#include "run/run_state.h"
#include "text/text.h"

namespace {

constexpr int error_text_size = 1024;
// Snap7's waits end this long before the run's deadline: enough to
// disconnect, write the document and close the trace.
constexpr std::chrono::milliseconds end_reserve{500};
// The remote TSAP holds the rack in 3 bits and the slot in 5: larger values
// would spill into the connection type and reach another station.
constexpr std::int32_t max_rack = 7;
constexpr std::int32_t max_slot = 31;

std::chrono::steady_clock::time_point wait_deadline(const RunState& run) {
    return run.deadline == std::chrono::steady_clock::time_point::max() ? run.deadline : run.deadline - end_reserve;
}

bool past_wait_deadline(const RunState& run) { return std::chrono::steady_clock::now() >= wait_deadline(run); }

// Whole milliseconds from now until the wait deadline, rounded up so that
// Snap7 never gives up before it.
std::int64_t ms_until_wait_deadline(const RunState& run) {
    const auto left = wait_deadline(run) - std::chrono::steady_clock::now();
    if (left <= left.zero()) return 0;
    return std::chrono::ceil<std::chrono::milliseconds>(left).count();
}

std::string connection_type_text(std::uint16_t type) {
    switch (type) {
        case 1: return "PG";
        case 2: return "OP";
        case 3: return "S7 Basic";
        default: return text::decimal_text(type);
    }
}

std::string error_text(const RunState& run, int result) {
    if (past_wait_deadline(run))
        return "SPS Run time limit of " + text::decimal_text(run_time_limit.count()) + " s reached";
    if (result < 0) return "SPS Library Error (-1)";
    char buffer[error_text_size] = {};
    if (Cli_ErrorText(result, buffer, error_text_size) != 0) return "SPS LIB : Error getting text";
    buffer[error_text_size - 1] = '\0';
    return "SPS " + text::trimmed(buffer);
}

bool is_connected(const RunState& run) {
    int connected = 0;
    return Cli_GetConnected(run.client.handle(), connected) == 0 && connected != 0;
}

void trace_pdu(RunState& run) {
    int requested = 0, negotiated = 0;
    Cli_GetPduLength(run.client.handle(), requested, negotiated);
    trace(run, "PDU Requested = " + text::decimal_text(requested));
    requested = negotiated = 0;
    Cli_GetPduLength(run.client.handle(), requested, negotiated);
    trace(run, "PDU Negotiated = " + text::decimal_text(negotiated));
}

// A profile setting the connection cannot be made with: reported like a
// failed connection, without asking Snap7 to make it.
bool unusable_setting(RunState& run, const std::string& what) {
    trace(run, "SPS Unit Connection --> SPS " + what);
    document_error_output(run, "Unit Connection: SPS " + what);
    return false;
}

bool connect_s7(RunState& run) {
    const S7Object client = run.client.handle();
    Cli_SetConnectionType(client, run.connection_type);
    trace(run, "SPS Connection-Type: " + connection_type_text(run.connection_type));
    if (run.rack < 0 || run.rack > max_rack || run.slot < 0 || run.slot > max_slot)
        return unusable_setting(run, run.rack < 0 || run.rack > max_rack
                                         ? "Rack " + text::decimal_text(run.rack) + " outside 0 to 7"
                                         : "Slot " + text::decimal_text(run.slot) + " outside 0 to 31");
    int result = Cli_ConnectTo(client, run.connection_address.c_str(), run.rack, run.slot);
    if (!is_connected(run)) {
        const std::int64_t left = ms_until_wait_deadline(run);
        platform::sleep_ms(static_cast<unsigned>(std::min<std::int64_t>(run.retry_pause_ms, left)));
        trace(run, "SPS Connection failed - Retry");
        result = Cli_ConnectTo(client, run.connection_address.c_str(), run.rack, run.slot);
    }
    if (!call_result_check(run, result, "Unit Connection")) return false;
    trace(run, "SPS Connected: " + run.connection_address + " Rack=" + text::decimal_text(run.rack) +
                   ", Slot=" + text::decimal_text(run.slot));
    trace_pdu(run);
    return true;
}

// "02.00" gives 0x0200: characters 1-2 and 4-5 joined.
std::uint16_t tsap(const std::string& tsap_text) {
    return static_cast<std::uint16_t>(hex_word_parse(text::copy(tsap_text, 1, 2) + text::copy(tsap_text, 4, 2)));
}

bool connect_logo(RunState& run) {
    const S7Object client = run.client.handle();
    Cli_SetConnectionParams(client, run.connection_address.c_str(), tsap(run.local_tsap_text),
                            tsap(run.remote_tsap_text));
    const int result = Cli_Connect(client);
    if (!call_result_check(run, result, "Unit Connection")) return false;
    trace(run, "SPS Connected: " + run.connection_address + ", LTsap=" + run.local_tsap_text +
                   ", RTsap=" + run.remote_tsap_text);
    trace_pdu(run);
    return true;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

void two_digits(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

}  // namespace

bool call_result_check(RunState& run, int result, std::string_view label) {
    if (result == 0) {
        trace(run, "SPS " + std::string(label) + ": OK");
        return true;
    }
    const std::string error = error_text(run, result);
    const std::string trimmed_label = text::trimmed(label);
    trace(run, "SPS " + trimmed_label + " --> " + error);
    document_error_output(run, trimmed_label + ": " + error);
    return false;
}

void limit_waits(RunState& run) {
    if (run.deadline == std::chrono::steady_clock::time_point::max()) return;
    // Snap7 takes 0 as "no limit": a deadline already passed is one
    // millisecond away. A Snap7 without our patch refuses the parameter and
    // keeps its own time-outs.
    int ms = static_cast<int>(std::clamp<std::int64_t>(ms_until_wait_deadline(run), 1, INT32_MAX));
    Cli_SetParam(run.client.handle(), p_i32_RunDeadline, &ms);
}

bool connect(RunState& run) { return run.controller_type == "LOGO!" ? connect_logo(run) : connect_s7(run); }

std::string clock_text(int year, int month, int day, int hour, int minute, int second) {
    const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= days_in_month(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
                       second >= 0 && second <= 59;
    if (!valid) {
        // The zero date-time: 30 December 1899, midnight.
        year = 1899, month = 12, day = 30, hour = 0, minute = 0;
    }
    std::string out;
    two_digits(out, day);
    out += '.';
    two_digits(out, month);
    out += '.';
    two_digits(out, year % 100);
    out += ' ';
    two_digits(out, hour);
    out += ':';
    two_digits(out, minute);
    return out;
}

bool read_controller_clock(RunState& run) {
    std::string clock = clock_text(1899, 12, 30, 0, 0, 0);
    try {
        tm record{};
        if (Cli_GetPlcDateTime(run.client.handle(), record) == 0) {
            // Widened before adding, so that no field value can overflow.
            const std::int64_t year = static_cast<std::int64_t>(record.tm_year) + 1900;
            const std::int64_t month = static_cast<std::int64_t>(record.tm_mon) + 1;
            const bool in_range = year >= 1 && year <= 9999 && month >= 1 && month <= 12;
            clock = in_range ? clock_text(static_cast<int>(year), static_cast<int>(month), record.tm_mday,
                                          record.tm_hour, record.tm_min, record.tm_sec)
                             : clock;
        }
    } catch (...) {
        fatal_error_output(run, "Error 1008: SPS Date/Time failed...");
        return false;
    }
    trace(run, "PDU Date/Time: " + clock);
    return true;
}

void disconnect(RunState& run) { Cli_Disconnect(run.client.handle()); }
