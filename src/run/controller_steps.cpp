#include "run/controller_steps.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "formats/output_format.h"
#include "messages/hints.h"
#include "messages/messages.h"
#include "plan/channel_values.h"
#include "platform/platform.h"
#include "plc/area_read.h"
#include "plc/connection.h"
#include "plc/item_read.h"
#include "plc/refusal.h"
#include "plc/wire_checks.h"
#include "run/call_reports.h"
#include "run/refusal_hints.h"
#include "run/wait_deadline.h"
#include "text/text.h"
#include "trace/byte_dump.h"
#include "trace/connection_lines.h"
#include "trace/item_lines.h"
#include "trace/read_lines.h"

namespace run {

namespace {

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

void show_area(const plan::AreaPlan& area, const plc::AreaReply& reply, Results& results) {
    const plc::AreaRow& row = plc::row_of(area.area);
    const std::span<const std::uint8_t> bytes = reply.bytes[row.item];
    const bool failed = reply.item_results[row.item] != 0;
    trace::area_bytes(results.trace, row, failed, bytes);
    if (failed) return;
    for (const plan::PlannedChannel& channel : area.channels)
        plan::show_channel(channel, bytes, area.presentations, results.document, results.trace);
}

// The channels past the format's cap, traced.
void trace_channels_left_out(const RunSettings& run, Results& results) {
    const formats::OutputFormat& format = output_format(run.startup);
    if (const int left_out = format.channels_left_out(results.document); left_out > 0)
        trace::channels_left_out(results.trace, left_out, format.settings().channel_cap);
}

}  // namespace

void limit_waits(const RunSettings& run, const plc::Client& client) {
    if (!has_deadline(run.startup)) return;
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
        plan::show_channel(channel, reply.bytes[channel.item], plan.line_presentations, results.document,
                           results.trace);
    trace_channels_left_out(run, results);
}

void end_connection(plc::Client& client, Results& results, bool connected) {
    if (connected) plc::disconnect(client);
    trace::ending_connection(results.trace);
    client.destroy();
    trace::close_trace_log(results.trace);
}

}  // namespace run
