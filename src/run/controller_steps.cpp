#include "run/controller_steps.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/platform.h"
#include "plc/area_read.h"
#include "plc/connection.h"
#include "report/area_report.h"
#include "report/controller_report.h"
#include "report/messages.h"
#include "report/word_decoding.h"
#include "text/text.h"

namespace run {

namespace {

using Clock = std::chrono::steady_clock;
namespace messages = report::messages;

// Snap7's waits end this long before the run's deadline: enough to
// disconnect, write the document and close the trace.
constexpr std::chrono::milliseconds end_reserve{500};

Clock::time_point wait_deadline(const StartUp& startup) {
    return startup.deadline == Clock::time_point::max() ? startup.deadline : startup.deadline - end_reserve;
}

// Snap7 counts whole milliseconds, rounded down, and the Windows timer it
// reads may be coarser: a wait its deadline ended can return a little early.
constexpr std::chrono::milliseconds tick_tolerance{20};

bool past_wait_deadline(const StartUp& startup) { return Clock::now() + tick_tolerance >= wait_deadline(startup); }

// Whole milliseconds from now until the wait deadline, rounded up so that
// Snap7 never gives up before it.
std::int64_t ms_until_wait_deadline(const StartUp& startup) {
    const auto left = wait_deadline(startup) - Clock::now();
    if (left <= left.zero()) return 0;
    return std::chrono::ceil<std::chrono::milliseconds>(left).count();
}

std::string failure_text(const StartUp& startup, int result) {
    if (past_wait_deadline(startup)) return messages::run_time_limit_reached(run_time_limit.count());
    if (result < 0) return std::string(messages::library_error);
    const auto snap7_text = plc::error_text(result);
    return snap7_text ? messages::snap7_error(*snap7_text) : std::string(messages::no_error_text);
}

// The call result check: true for 0; otherwise the failure is traced and
// written into the document.
bool checked(const StartUp& startup, Results& results, int result, std::string_view label) {
    if (result == 0) {
        report::call_succeeded(results.trace, label);
        return true;
    }
    report::call_failed(results.document, results.trace, label, failure_text(startup, result));
    return false;
}

void trace_pdu(const plc::TS7Client& client, report::TraceLog& log) {
    report::pdu_requested(log, plc::pdu_requested(client));
    report::pdu_negotiated(log, plc::pdu_negotiated(client));
}

bool connect_s7(const Controller& c, const plc::TS7Client& client, Results& results) {
    const Profile& profile = c.profile;
    plc::set_connection_type(client, profile.connection_type);
    report::connection_type(results.trace, profile.connection_type);
    // A rack or slot the remote TSAP cannot hold is reported like a failed
    // connection, without asking Snap7 to make it.
    if (c.rack < 0 || c.rack > plc::max_rack || c.slot < 0 || c.slot > plc::max_slot) {
        const bool rack_wrong = c.rack < 0 || c.rack > plc::max_rack;
        report::call_failed(
            results.document, results.trace, messages::unit_connection,
            rack_wrong ? messages::rack_outside(c.rack, plc::max_rack) : messages::slot_outside(c.slot, plc::max_slot));
        return false;
    }
    int result = plc::connect_to(client, profile.controller_address, c.rack, c.slot);
    if (!plc::is_connected(client)) {
        const std::int64_t left = ms_until_wait_deadline(c.startup);
        platform::sleep_ms(static_cast<unsigned>(std::min<std::int64_t>(c.startup.retry_pause_ms, left)));
        report::connection_retry(results.trace);
        result = plc::connect_to(client, profile.controller_address, c.rack, c.slot);
    }
    if (!checked(c.startup, results, result, messages::unit_connection)) return false;
    report::connected_by_rack(results.trace, profile.controller_address, c.rack, c.slot);
    trace_pdu(client, results.trace);
    return true;
}

// "02.00" gives 0x0200: characters 1-2 and 4-5 joined.
std::uint16_t tsap(const std::string& tsap_text) {
    return static_cast<std::uint16_t>(
        report::hex_word_parse(text::copy(tsap_text, 1, 2) + text::copy(tsap_text, 4, 2)));
}

bool connect_logo(const Controller& c, const plc::TS7Client& client, Results& results) {
    const Profile& profile = c.profile;
    const int result = plc::connect_by_tsaps(client, profile.controller_address, tsap(profile.local_tsap_text),
                                             tsap(profile.remote_tsap_text));
    if (!checked(c.startup, results, result, messages::unit_connection)) return false;
    report::connected_by_tsaps(results.trace, profile.controller_address, profile.local_tsap_text,
                               profile.remote_tsap_text);
    trace_pdu(client, results.trace);
    return true;
}

// Bytes per area of each request when the reply to one request would not fit
// the negotiated PDU, traced; 0 for one request (also when not even one word
// would fit a request: the controller refuses that as it would the whole).
std::int64_t part_bytes(const plc::TS7Client& client, report::TraceLog& log, std::int64_t byte_count) {
    const int pdu = plc::pdu_negotiated(client);
    const std::int64_t reply = plc::reply_size(byte_count);
    const std::int64_t part = plc::part_size(pdu);
    if (reply <= pdu || part == 0) return 0;
    report::split_read(log, reply, pdu, (byte_count + part - 1) / part, part);
    return part;
}

}  // namespace

void limit_waits(const Controller& controller, const plc::TS7Client& client) {
    if (controller.startup.deadline == Clock::time_point::max()) return;
    plc::limit_waits(client, ms_until_wait_deadline(controller.startup));
}

bool connect(const Controller& controller, const plc::TS7Client& client, Results& results) {
    return controller.profile.controller_type == "LOGO!" ? connect_logo(controller, client, results)
                                                         : connect_s7(controller, client, results);
}

bool read_clock(const plc::TS7Client& client, Results& results) {
    std::string clock = report::clock_text(1899, 12, 30, 0, 0, 0);
    try {
        const plc::ClockRead read = plc::read_clock(client);
        if (read.read) {
            // Widened before adding, so that no field value can overflow.
            const std::int64_t year = static_cast<std::int64_t>(read.record.tm_year) + 1900;
            const std::int64_t month = static_cast<std::int64_t>(read.record.tm_mon) + 1;
            if (year >= 1 && year <= 9999 && month >= 1 && month <= 12)
                clock = report::clock_text(static_cast<int>(year), static_cast<int>(month), read.record.tm_mday,
                                           read.record.tm_hour, read.record.tm_min, read.record.tm_sec);
        }
    } catch (...) {
        report::fatal_error(results.document, results.trace, messages::clock_failed);
        return false;
    }
    report::controller_clock(results.trace, clock);
    return true;
}

void read_and_show(const Controller& c, const plc::TS7Client& client, Results& results) {
    const Selection& s = c.selection;
    std::int64_t byte_count = 2 * static_cast<std::int64_t>(s.word_count);
    if (s.area_token == "Merker" && byte_count > plc::merker_byte_limit) {
        report::merker_limit_warning(results.trace);
        byte_count = plc::merker_byte_limit;
    }
    const std::int64_t first = s.start_address;
    const std::int64_t last = s.overview_walk ? first : first + byte_count - 1;
    const auto words_of = [&](report::Area area, NameTable table) {
        return report::AreaWords{area, s.data_block, c.profile.names_of(table), first, last, s.parameter_line};
    };
    // A 32-bit word at the end of the window is read whole: the request grows.
    std::int64_t asked = byte_count;
    const auto walked_bytes = [&](bool walks, report::Area area, NameTable table) {
        if (walks) asked = std::max(asked, report::walked_bytes(words_of(area, table)));
    };
    walked_bytes(s.walks_inputs, report::Area::Input, NameTable::Input);
    walked_bytes(s.walks_outputs, report::Area::Output, NameTable::Output);
    walked_bytes(s.walks_merkers, report::Area::Merker, NameTable::Merker);
    walked_bytes(s.walks_data_block, report::Area::DataBlock, NameTable::DataBlock);

    report::read_request(results.trace, s.selection_token, s.start_address, asked, s.area_token);
    const plc::AreaReply reply =
        plc::read_areas(client, {s.start_address, asked, s.data_block, part_bytes(client, results.trace, asked)});
    if (!checked(c.startup, results, reply.result, messages::multiread_vars)) return;

    const auto show = [&](report::Area area, plc::Item item, NameTable table) {
        report::show_area(results.document, results.trace, words_of(area, table), reply.item_results[item],
                          reply.bytes[item]);
    };
    if (s.walks_inputs) show(report::Area::Input, plc::Inputs, NameTable::Input);
    if (s.walks_outputs) show(report::Area::Output, plc::Outputs, NameTable::Output);
    if (s.walks_merkers) show(report::Area::Merker, plc::Merkers, NameTable::Merker);
    if (s.walks_data_block) show(report::Area::DataBlock, plc::DataBlock, NameTable::DataBlock);

    // A selected area the controller did not answer for is an error, not an
    // empty success; of the overview's three areas only when all failed.
    std::vector<int> walked;
    if (s.walks_inputs) walked.push_back(reply.item_results[plc::Inputs]);
    if (s.walks_outputs) walked.push_back(reply.item_results[plc::Outputs]);
    if (s.walks_merkers) walked.push_back(reply.item_results[plc::Merkers]);
    if (s.walks_data_block) walked.push_back(reply.item_results[plc::DataBlock]);
    if (!walked.empty() && std::all_of(walked.begin(), walked.end(), [](int r) { return r != 0; }))
        checked(c.startup, results, walked.back(), messages::multiread_vars);
}

void end_connection(plc::TS7Client& client, Results& results, bool connected) {
    if (connected) plc::disconnect(client);
    report::ending_connection(results.trace);
    client.destroy();
    report::close_trace_log(results.trace);
}

}  // namespace run
