#include "run/controller_steps.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "formats/output_format.h"
#include "messages/hints.h"
#include "messages/messages.h"
#include "platform/platform.h"
#include "plc/area_read.h"
#include "plc/connection.h"
#include "plc/item_read.h"
#include "plc/refusal.h"
#include "plc/wire_checks.h"
#include "run/person_notes.h"
#include "text/text.h"
#include "trace/byte_dump.h"
#include "trace/connection_lines.h"
#include "trace/item_lines.h"
#include "trace/read_lines.h"

namespace run {

namespace {

using Clock = std::chrono::steady_clock;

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

// The hint for a failed call's result; no text when there is none.
using HintOf = std::function<messages::Hint(int result)>;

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

// A failed call: traced, and its error, with its cause, goes into the document.
void report_failure(Results& results, std::string_view label, std::string_view error,
                    document::ErrorCause cause = document::ErrorCause::Other) {
    trace::call_failed(results.trace, label, error);
    document::add_error(results.document, text::trimmed(label) + ": " + std::string(error), cause);
}

// The call result check: true for 0; otherwise the failure is traced and
// recorded in the document. A failure with a hint also goes to standard
// error, for whoever runs the program by hand.
bool succeeded_else_reported(const StartUp& startup, Results& results, int result, std::string_view label,
                             const HintOf& hint_of = {}) {
    if (result == 0) {
        trace::call_succeeded(results.trace, label);
        return true;
    }
    const FailureText failure = failure_text(startup, result, hint_of);
    report_failure(results, label, failure.text, failure.cause);
    if (failure.hinted) tell_again(startup, results.document, text::trimmed(label) + ": " + failure.text);
    return false;
}

// What the run asks for, as the hints name it; the read's failure reported
// for the area.
messages::Asked asked_of(const RunSettings& run, plc::Area area = plc::Area::Input) {
    return {.address = run.profile.controller_address,
            .logo = run.profile.is_logo(),
            .rack = run.profile.rack,
            .slot = run.profile.slot,
            .local_tsap = run.profile.local_tsap_text,
            .remote_tsap = run.profile.remote_tsap_text,
            .connection_type = run.profile.connection_type,
            .area = area,
            .data_block = run.selection.data_block,
            .start_address = run.selection.start_address,
            .byte_count = run.plan.request_bytes,
            .lines = {},
            .reads_lines = run.selection.reads_lines};
}

// A connection closed before the connection request was confirmed is the
// controller turning down the rack and slot or TSAPs; closed later, or when
// Snap7 cannot tell, it names nothing.
HintOf connection_hint(const RunSettings& run, const plc::Client& client) {
    return [&run, &client](int result) {
        plc::Refusal refusal = plc::refusal_of(result);
        if (refusal == plc::Refusal::ConnectionClosed && plc::connection_confirmed(client).value_or(true))
            refusal = plc::Refusal::None;
        return messages::hint_of(messages::Call::Connection, refusal, asked_of(run));
    };
}

HintOf read_hint(const RunSettings& run, plc::Area area) {
    return [&run, area](int result) {
        return messages::hint_of(messages::Call::Read, plc::refusal_of(result), asked_of(run, area));
    };
}

void trace_pdu(const plc::Client& client, trace::TraceLog& log) {
    trace::pdu_requested(log, plc::pdu_requested(client));
    trace::pdu_negotiated(log, plc::pdu_negotiated(client));
}

// A negotiation that failed has its sizes traced as a good one has: the
// negotiated size is what tells a PDU too small to read from other causes.
void trace_failed_negotiation(const plc::Client& client, int result, trace::TraceLog& log) {
    if ((result & errCliMask) == errNegotiatingPDU) trace_pdu(client, log);
}

bool connect_s7(const RunSettings& run, const plc::Client& client, Results& results) {
    const profile::Profile& profile = run.profile;
    plc::set_connection_type(client, profile.connection_type);
    trace::connection_type(results.trace, profile.connection_type);
    // A rack or slot the remote TSAP cannot hold is reported like a failed
    // connection, without asking Snap7 to make it.
    switch (plc::check_rack_slot(profile.rack, profile.slot)) {
        case plc::RackSlot::Fits: break;
        case plc::RackSlot::RackOutside:
            report_failure(results, messages::unit_connection, messages::rack_outside(profile.rack, plc::max_rack),
                           document::ErrorCause::RackSlot);
            return false;
        case plc::RackSlot::SlotOutside:
            report_failure(results, messages::unit_connection, messages::slot_outside(profile.slot, plc::max_slot),
                           document::ErrorCause::RackSlot);
            return false;
    }
    int result = plc::connect_to(client, profile.controller_address, profile.rack, profile.slot);
    if (!plc::is_connected(client)) {
        const std::int64_t left = ms_until_wait_deadline(run.startup);
        platform::sleep_ms(static_cast<unsigned>(std::min<std::int64_t>(run.startup.retry_pause_ms, left)));
        trace::connection_retry(results.trace);
        result = plc::connect_to(client, profile.controller_address, profile.rack, profile.slot);
    }
    trace_failed_negotiation(client, result, results.trace);
    if (!succeeded_else_reported(run.startup, results, result, messages::unit_connection, connection_hint(run, client)))
        return false;
    trace::connected_by_rack(results.trace, profile.controller_address, profile.rack, profile.slot);
    trace_pdu(client, results.trace);
    return true;
}

bool connect_logo(const RunSettings& run, const plc::Client& client, Results& results) {
    const profile::Profile& profile = run.profile;
    const int result =
        plc::connect_by_tsaps(client, profile.controller_address, profile.local_tsap, profile.remote_tsap);
    trace_failed_negotiation(client, result, results.trace);
    if (!succeeded_else_reported(run.startup, results, result, messages::unit_connection, connection_hint(run, client)))
        return false;
    trace::connected_by_tsaps(results.trace, profile.controller_address, profile.local_tsap_text,
                              profile.remote_tsap_text);
    trace_pdu(client, results.trace);
    return true;
}

// Bytes per area of each request when the reply to one request would not fit
// the negotiated PDU, traced; 0 for one request.
std::int64_t part_bytes(const plc::Client& client, trace::TraceLog& log, std::int64_t byte_count) {
    const int pdu = plc::pdu_negotiated(client);
    const std::int64_t part = plc::part_bytes(pdu, byte_count);
    if (part > 0) trace::split_read(log, plc::reply_size(byte_count), pdu, (byte_count + part - 1) / part, part);
    return part;
}

// The channel's value from the bytes of its area or item, as its line's
// settings present it; none for a value that is no finite number.
void show_channel(const plan::PlannedChannel& channel, std::span<const std::uint8_t> bytes,
                  const std::vector<values::Presentation>& presentations, Results& results) {
    const bool bit = channel.bit >= 0;
    const values::Value value = bit ? values::decode_bit(bytes, channel.offset, channel.bit)
                                    : values::decode_value(bytes, channel.offset, channel.type);
    if (!values::is_finite(value)) {
        trace::value_not_finite(results.trace, channel.name, channel.type, bytes, channel.offset);
        return;
    }
    document::Channel shown;
    shown.name = channel.name;
    shown.key = channel.key;
    shown.type = bit ? document::bit_type : values::row_of(channel.type).name;
    shown.unit = channel.unit;
    shown.value = value;
    shown.bit = bit;
    if (channel.presentation < 0) {
        document::add_channel(results.document, std::move(shown));
        return;
    }
    const values::Presentation& p = presentations[static_cast<std::size_t>(channel.presentation)];
    values::ShownValue presented = values::shown_value(value, p);
    // A scale can take a value beyond a double's range.
    if (!values::is_finite(presented.value)) {
        trace::value_not_finite(results.trace, channel.name, channel.type, bytes, channel.offset);
        return;
    }
    shown.value = presented.value;
    shown.limits = p.limits;
    shown.text = std::move(presented.text);
    shown.decimals = p.decimals;
    shown.lookup = p.lookup;
    // A scaled bit shows other values than 0 and 1.
    shown.bit = bit && !p.scale;
    document::add_channel(results.document, std::move(shown));
}

void show_area(const plan::AreaPlan& area, const plc::AreaReply& reply, Results& results) {
    const plc::AreaRow& row = plc::row_of(area.area);
    const std::span<const std::uint8_t> bytes = reply.bytes[row.item];
    const bool failed = reply.item_results[row.item] != 0;
    trace::area_bytes(results.trace, row, failed, bytes);
    if (failed) return;
    for (const plan::PlannedChannel& channel : area.channels) show_channel(channel, bytes, area.presentations, results);
}

// The channels past the format's cap, traced.
void trace_channels_left_out(const RunSettings& run, Results& results) {
    const formats::OutputFormat& format = output_format(run.startup);
    if (const int left_out = format.channels_left_out(results.document); left_out > 0)
        trace::channels_left_out(results.trace, left_out, format.settings().channel_cap);
}

// "Lines": a refused item names its lines after the hint.
HintOf item_hint(const RunSettings& run, std::size_t item) {
    return [&run, item](int result) {
        const plc::ReadItem& read = run.plan.items[item];
        messages::Asked asked = asked_of(run, read.area);
        asked.data_block = read.block;
        asked.start_address = static_cast<std::int32_t>(read.start);
        asked.byte_count = read.bytes;
        asked.lines = run.plan.item_lines[item];
        messages::Hint hint = messages::hint_of(messages::Call::Read, plc::refusal_of(result), asked);
        if (hint.text.empty()) hint.text = "the controller refuses the profile lines " + std::string(asked.lines);
        return hint;
    };
}

}  // namespace

std::optional<std::string> snap7_result_text(int result) {
    if (result < 0) return std::string(messages::library_error);
    const std::optional<std::string> snap7_text = plc::error_text(result);
    if (!snap7_text) return std::nullopt;
    return messages::snap7_error(*snap7_text);
}

void limit_waits(const RunSettings& run, const plc::Client& client) {
    if (run.startup.deadline == Clock::time_point::max()) return;
    plc::limit_waits(client, ms_until_wait_deadline(run.startup));
}

bool connect(const RunSettings& run, const plc::Client& client, Results& results) {
    return run.profile.is_logo() ? connect_logo(run, client, results) : connect_s7(run, client, results);
}

bool read_clock(const plc::Client& client, Results& results) {
    plc::ClockTime time = plc::zero_date_time;
    try {
        time = plc::read_clock(client);
    } catch (...) {
        trace::fatal_error(results.trace, messages::clock_failed);
        document::add_fatal_error(results.document, messages::clock_failed);
        return false;
    }
    trace::controller_clock(results.trace, time);
    return true;
}

void read_and_show(const RunSettings& run, const plc::Client& client, Results& results) {
    const selection::Selection& selection = run.selection;
    const plan::ChannelPlan& plan = run.plan;
    if (plan.capped) trace::area_limit_warning(results.trace, plan.window_bytes);
    trace::read_request(results.trace, selection.selection_token, selection.start_address, plan.request_bytes,
                        selection.area_token);
    const plc::AreaReply reply =
        plc::read_areas(client, {selection.start_address, plan.request_bytes, selection.data_block,
                                 part_bytes(client, results.trace, plan.request_bytes)});
    // A failed area of the read is reported for the last one walked.
    const plc::Area reported_area = plan.areas.empty() ? plc::Area::Input : plan.areas.back().area;
    if (!succeeded_else_reported(run.startup, results, reply.result, messages::multiread_vars,
                                 read_hint(run, reported_area)))
        return;

    std::size_t channels = results.document.entries.size() + 1;
    for (const plan::AreaPlan& area : plan.areas) channels += area.channels.size();
    results.document.entries.reserve(channels);
    for (const plan::AreaPlan& area : plan.areas) show_area(area, reply, results);
    trace_channels_left_out(run, results);

    // A selected area the controller did not answer for is an error, not an
    // empty success; of the overview's three areas only when all failed.
    const auto result_of = [&](const plan::AreaPlan& area) { return reply.item_results[plc::row_of(area.area).item]; };
    if (!plan.areas.empty() &&
        std::all_of(plan.areas.begin(), plan.areas.end(), [&](const plan::AreaPlan& a) { return result_of(a) != 0; }))
        succeeded_else_reported(run.startup, results, result_of(plan.areas.back()), messages::multiread_vars,
                                read_hint(run, reported_area));
}

void read_lines_and_show(const RunSettings& run, const plc::Client& client, Results& results) {
    const plan::ChannelPlan& plan = run.plan;
    const std::vector<plc::ItemRequest> requests = plc::pack_requests(plan.items, plc::pdu_negotiated(client));
    trace::item_requests(results.trace, plan.items, requests);
    const plc::ItemsReply reply = plc::read_items(client, plan.items, requests);
    // A refusal of the whole read names no line.
    const plc::Area first_area = plan.items.empty() ? plc::Area::Input : plan.items.front().area;
    if (!succeeded_else_reported(run.startup, results, reply.result, messages::multiread_vars,
                                 read_hint(run, first_area)))
        return;
    for (std::size_t i = 0; i < plan.items.size(); ++i)
        trace::item_bytes(results.trace, plan.items[i], reply.item_results[i] != 0, reply.bytes[i]);
    // One refused item and the run shows no values: the error names its lines.
    for (std::size_t i = 0; i < plan.items.size(); ++i) {
        if (reply.item_results[i] == 0) continue;
        succeeded_else_reported(run.startup, results, reply.item_results[i], messages::multiread_vars,
                                item_hint(run, i));
        return;
    }
    results.document.entries.reserve(results.document.entries.size() + plan.line_channels.size() + 1);
    for (const plan::PlannedChannel& channel : plan.line_channels)
        show_channel(channel, reply.bytes[channel.item], plan.line_presentations, results);
    trace_channels_left_out(run, results);
}

void end_connection(plc::Client& client, Results& results, bool connected) {
    if (connected) plc::disconnect(client);
    trace::ending_connection(results.trace);
    client.destroy();
    trace::close_trace_log(results.trace);
}

}  // namespace run
