#include "run/refusal_hints.h"

#include "messages/messages.h"
#include "plc/connection.h"
#include "plc/refusal.h"

namespace run {

// What the run asks for, as the hints name it; the read's failure reported
// for the area.
messages::Asked asked_of(const RunSettings& run, plc::Area area) {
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
        if (hint.text.empty()) hint.text = messages::lines_refused(asked.lines);
        return hint;
    };
}

}  // namespace run
