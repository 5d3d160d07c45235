// Whatever bytes a profile holds, the XML program's document stays one
// well-formed <Prtg> document for PRTG's parser: the names and units of the
// channels the run's plan gives (with values decoded from bytes, floats among
// them), the description and the failure texts built from the profile (also
// the one of a rack or slot that does not parse) all pass through the XML
// format and are read back with expat.
//
// Input: one byte that chooses the selection, then the profile's bytes.
#include <expat.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "document/document.h"
#include "formats/format_registry.h"
#include "fuzz_check.h"
#include "messages/messages.h"
#include "plan/channel_plan.h"
#include "profile/profile.h"
#include "selection/parameter_line.h"
#include "text/failure.h"
#include "values/value_types.h"

namespace {

constexpr const char* selections[] = {
    "Plc1.txt Input,Strt=0,No=32",    "Plc1.txt Output,Strt=0,No=8", "Plc1.txt Merker,Strt=0,No=4",
    "Plc1.txt DBase=10,Strt=0,No=32", "Plc1.txt OverView,Group=0",   "Plc1.txt Input,Strt=0,No=32,Real",
};

std::string xml(const document::Document& doc) { return formats::find_format("prtg")->render(doc); }

bool well_formed_prtg(const std::string& document) {
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"), &XML_ParserFree);
    return XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK &&
           document.find("<Prtg>") != std::string::npos;
}

// A whole connected run's document over the profile's names: the channels of
// its plan decoded from bytes that vary, then a document error made of the
// profile's own texts and the closing text.
std::string good_run(const selection::Selection& selection, const profile::Profile& profile) {
    static const std::array<std::uint8_t, 80> bytes = [] {
        std::array<std::uint8_t, 80> b{};
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 37);
        return b;
    }();
    const plan::ChannelPlan plan = plan::plan_channels(selection, profile);
    document::Document doc;
    document::open_document(doc);
    for (const plan::AreaPlan& area : plan.areas) {
        const std::span<const std::uint8_t> read(bytes.data(), static_cast<std::size_t>(plan.request_bytes));
        for (const plan::PlannedChannel& channel : area.channels) {
            const values::Value value = values::decode_value(read, channel.offset, channel.type);
            if (values::is_finite(value)) document::add_channel(doc, channel.name, channel.unit, value);
        }
    }
    document::add_error(doc, "Unit Connection: SPS " + profile.controller_address);
    document::add_closing_text(doc, "(SPS) " + profile.description + ": Word-Values for " + selection.area_token);
    document::end_document(doc);
    return xml(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const selection::Selection selection =
        selection::interpret_parameter_line(selections[data[0] % (sizeof selections / sizeof *selections)]);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    profile::Profile profile;
    try {
        profile::read_profile_text(bytes, selection, profile);
    } catch (const ParseFailure& failure) {
        document::Document doc;
        document::add_failure(doc, messages::run_failed(failure.what()));
        FUZZ_CHECK(well_formed_prtg(xml(doc)));
        return 0;
    }
    document::Document missing;
    document::add_early_error(missing, messages::profile_missing(profile.profile_label));
    FUZZ_CHECK(well_formed_prtg(xml(missing)));
    // A rack or slot that does not parse ends the run with its profile line.
    try {
        profile::read_numbers(profile);
    } catch (const ParseFailure& failure) {
        document::Document doc;
        document::add_failure(doc, messages::run_failed(failure.what()));
        FUZZ_CHECK(well_formed_prtg(xml(doc)));
    }
    FUZZ_CHECK(well_formed_prtg(good_run(selection, profile)));
    return 0;
}
