// The hints: for each refusal the program can name, one sentence of cause and
// remedy, filled with what the failed call asked for. The error text keeps
// Snap7's words first and the hint follows (messages::with_hint).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/document.h"
#include "plc/areas.h"
#include "plc/refusal.h"

namespace messages {

enum class Call { Connection, Read };

// What the failed call asked for.
struct Asked {
    // The connection.
    std::string_view address;
    bool logo = false;
    std::int32_t rack = 0, slot = 0;
    std::string_view local_tsap, remote_tsap;  // as the profile writes them
    std::uint16_t connection_type = 1;         // as SPS-ConTyp. gives it: 1 PG, 2 OP, 3 S7 Basic
    // The read: the area whose failure is reported and its window.
    plc::Area area = plc::Area::Input;
    std::int32_t data_block = 0;
    std::int32_t start_address = 0;
    std::int64_t byte_count = 0;
    // "Lines": the profile lines of the refused item, as their channels are
    // named; empty for an area selection.
    std::string_view lines;
    bool reads_lines = false;  // the selection is "Lines", whose options differ
};

struct Hint {
    std::string text;  // empty: none
    document::ErrorCause cause = document::ErrorCause::Other;
};

// The hint for a refusal of the call and the cause its row names; no text
// and Other when there is none.
Hint hint_of(Call call, plc::Refusal refusal, const Asked& asked);
// Its text alone.
std::string hint(Call call, plc::Refusal refusal, const Asked& asked);

}  // namespace messages
