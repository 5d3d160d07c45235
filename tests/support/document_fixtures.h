// Documents as a run gathers them, for the tests of the formats: channels of
// the example controller, a good run's document and one still open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/document.h"

namespace fixtures {

// A channel "KEY: NAME" of the key's address; a bit when its type is Bool.
inline document::Channel channel(std::string key, std::string name, std::string unit, std::string type,
                                 values::Value value, values::Limits limits = {}) {
    document::Channel c;
    c.key = key;
    c.name = key;
    c.name.append(": ").append(name);
    c.unit = std::move(unit);
    c.type = std::move(type);
    c.value = value;
    c.limits = limits;
    c.bit = c.type == document::bit_type;
    return c;
}

// The CPU's run state (",State"), warning when the CPU is not in RUN.
inline document::Channel run_state(bool run) {
    document::Channel c = channel("CPU", "Run", "", "Bool", std::int64_t{run ? 1 : 0});
    c.run_state = true;
    if (!run) c.warning = "the CPU is in STOP";
    return c;
}

// The document of "Boiler house", selection Input,Strt=0,No=2,State, opened
// and holding the channels.
inline document::Document with_channels(const std::vector<document::Channel>& channels) {
    document::Document doc;
    doc.description = "Boiler house";
    doc.selection = "Input,Strt=0,No=2,State";
    document::open_document(doc);
    for (const document::Channel& c : channels) document::add_channel(doc, c);
    return doc;
}

// with_channels' document ended in order, with the closing text.
inline document::Document good_run(const std::vector<document::Channel>& channels,
                                   std::string_view closing = "(SPS) Boiler house: Word-Values for Input") {
    document::Document doc = with_channels(channels);
    document::add_closing_text(doc, closing);
    document::end_document(doc);
    return doc;
}

}  // namespace fixtures
