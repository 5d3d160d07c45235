// What the run asked for, as the hints that follow a refusal name it: the
// address, rack and slot or TSAPs, the area, block and words, or the profile
// lines of an item.
#pragma once

#include <cstddef>

#include "messages/hints.h"
#include "plc/areas.h"
#include "plc/client.h"
#include "run/call_reports.h"
#include "run/run_settings.h"

namespace run {

// What the run asks for; the read's failure reported for the area.
messages::Asked asked_of(const RunSettings& run, plc::Area area = plc::Area::Input);

// A connection's refusal.
HintOf connection_hint(const RunSettings& run, const plc::Client& client);

// The read's refusal, for the area.
HintOf read_hint(const RunSettings& run, plc::Area area);

// "Lines": a refused item names its lines after the hint.
HintOf item_hint(const RunSettings& run, std::size_t item);

}  // namespace run
