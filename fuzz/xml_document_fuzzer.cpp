// Whatever bytes a profile holds, the XML program's document stays one
// well-formed <Prtg> document for PRTG's parser: names, units, the
// description and the failure texts built from the profile all pass through
// the XML writer and are read back with expat.
//
// Input: one byte that chooses the selection, then the profile's bytes.
#include <expat.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "report/area_report.h"
#include "report/messages.h"
#include "report/sensor_output.h"
#include "run/parameter_line.h"
#include "run/profile.h"
#include "text/failure.h"

namespace {

constexpr const char* selections[] = {
    "Plc1.txt Input,Strt=0,No=32",    "Plc1.txt Output,Strt=0,No=8", "Plc1.txt Merker,Strt=0,No=4",
    "Plc1.txt DBase=10,Strt=0,No=32", "Plc1.txt OverView,Group=0",
};

bool well_formed_prtg(const std::string& document) {
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"), &XML_ParserFree);
    return XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK &&
           document.find("<Prtg>") != std::string::npos;
}

// A whole connected run's document over the profile's names, with a document
// error made of the profile's own texts.
std::string good_run(const run::Selection& selection, const run::Profile& profile) {
    static std::array<std::uint8_t, 64> bytes = [] {
        std::array<std::uint8_t, 64> b{};
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 37);
        return b;
    }();
    report::Document doc;
    report::TraceLog log;
    report::document_header(doc);
    const auto show = [&](bool walks, report::Area area, run::NameTable table) {
        if (!walks) return;
        const std::int64_t first = selection.start_address;
        const std::int64_t last = selection.overview_walk ? first : first + 2 * selection.word_count - 1;
        const report::AreaWords words{area, selection.data_block,    profile.names_of(table), first,
                                      last, selection.parameter_line};
        report::show_area(doc, log, words, 0, std::span<const std::uint8_t>(bytes.data(), 2 * selection.word_count));
    };
    show(selection.walks_inputs, report::Area::Input, run::NameTable::Input);
    show(selection.walks_outputs, report::Area::Output, run::NameTable::Output);
    show(selection.walks_merkers, report::Area::Merker, run::NameTable::Merker);
    show(selection.walks_data_block, report::Area::DataBlock, run::NameTable::DataBlock);
    report::document_error_output(doc, "Unit Connection: SPS " + profile.controller_address);
    report::closing_text_line(doc, "(SPS) " + profile.description + ": Word-Values for " + selection.area_token);
    report::document_footer(doc);
    return doc.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const run::Selection selection =
        run::interpret_parameter_line(selections[data[0] % (sizeof selections / sizeof *selections)]);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    run::Profile profile;
    try {
        run::read_profile_text(bytes, selection, profile);
    } catch (const ParseFailure& failure) {
        report::Document doc;
        report::failure_output(doc, report::messages::run_failed(failure.what()));
        FUZZ_CHECK(well_formed_prtg(doc.text));
        return 0;
    }
    report::Document missing;
    report::early_error_output(missing, report::messages::profile_missing(profile.profile_label));
    FUZZ_CHECK(well_formed_prtg(missing.text));
    FUZZ_CHECK(well_formed_prtg(good_run(selection, profile)));
    return 0;
}
