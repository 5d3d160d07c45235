// Documents as a run gathers them, for the tests of the formats: channels of
// the example controller, a good run's document and one still open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/document.h"

namespace fixtures {

// A channel "KEY: NAME" of the key's address; a bit when its type is Bool.
inline formats::Channel channel(std::string key, std::string name, std::string unit, std::string type,
                                values::Value value, values::Limits limits = {}) {
    formats::Channel c;
    c.key = key;
    c.name = key;
    c.name.append(": ").append(name);
    c.unit = std::move(unit);
    c.type = std::move(type);
    c.value = value;
    c.limits = limits;
    c.bit = c.type == formats::bit_type;
    return c;
}

// The CPU's run state (",State"), warning when the CPU is not in RUN.
inline formats::Channel run_state(bool run) {
    formats::Channel c = channel("CPU", "Run", "", "Bool", std::int64_t{run ? 1 : 0});
    if (!run) c.warning = "the CPU is in STOP";
    return c;
}

// The document of "Boiler house", selection Input,Strt=0,No=2,State, opened
// and holding the channels.
inline formats::Document with_channels(const std::vector<formats::Channel>& channels) {
    formats::Document doc;
    doc.description = "Boiler house";
    doc.selection = "Input,Strt=0,No=2,State";
    formats::open_document(doc);
    for (const formats::Channel& c : channels) formats::add_channel(doc, c);
    return doc;
}

// with_channels' document ended in order, with the closing text.
inline formats::Document good_run(const std::vector<formats::Channel>& channels,
                                  std::string_view closing = "(SPS) Boiler house: Word-Values for Input") {
    formats::Document doc = with_channels(channels);
    formats::add_closing_text(doc, closing);
    formats::end_document(doc);
    return doc;
}

}  // namespace fixtures
