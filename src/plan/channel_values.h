// A planned channel shown: its value typed from the bytes of its area or
// item, as its line's settings present it, a channel of the document.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "document/document.h"
#include "plan/channel_plan.h"
#include "trace/trace_log.h"
#include "values/presentation.h"

namespace plan {

// Adds the channel to the document; a value that is no finite number (also
// once scaled) is traced instead.
void show_channel(const PlannedChannel& channel, std::span<const std::uint8_t> bytes,
                  const std::vector<values::Presentation>& presentations, document::Document& doc,
                  trace::TraceLog& log);

}  // namespace plan
