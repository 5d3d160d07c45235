// The channels a format shows at most (PRTG's 50 in the XML, 10 in the
// Statistic lines): the first ones, and the trace says how many were left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/prtg_xml.h"
#include "plan/channel_plan.h"
#include "run/controller_steps.h"
#include "support/fake_snap7.h"
#include "support/rendered.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

// "EW6:" for the fourth word.
std::string word(std::size_t index) {
    // Word i starts at byte 2*i. The colon keeps a search for "EW2:" from matching inside "EW20:"
    // or "EW22:".
    std::string w = "EW";
    w += std::to_string(2 * index);
    w += ':';
    return w;
}

// Twelve unnamed Int words come from 24 zero bytes with an empty profile. Statistic's cap of 10
// keeps EW0 to EW18 and leaves 2 out. PRTG and context show all 12, so their trace ends with the
// byte dump.
TEST(ChannelCap, ChannelsPastTheFormatsLimitAreLeftOutAndTraced) {
    struct Case {
        std::string_view format;
        std::size_t shown;
        const char* warning;  // the trace's last line
    } cases[] = {
        {"statistic", 10, "Wrn 2 channels left out: the document shows at most 10"},
        {"prtg", 12, "DMP 00 00 00 00 00 00 00 00  .. .. .. .. .. .."},
        {"context", 12, "DMP 00 00 00 00 00 00 00 00  .. .. .. .. .. .."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        fake::reset();
        fake::script().item_bytes[plc::Inputs] = std::vector<std::uint8_t>(24, 0);
        TempDir dir;
        run::StartUp startup;
        startup.format = c.format;
        run::Results results;
        ASSERT_TRUE(trace::open_trace_log(results.trace, dir.file("Profiler.Trc")));
        const selection::Selection selection = selection::interpret_parameter_line("Plc1.txt Input,Strt=0,No=12");
        const profile::Profile profile;
        const plan::ChannelPlan plan = plan::plan_channels(selection, profile);
        plc::Client client;
        client.create();
        run::read_and_show({startup, selection, profile, plan}, client, results);
        trace::close_trace_log(results.trace);
        const std::string out = rendered(results.document, c.format);
        EXPECT_EQ(trace_messages(dir.read("Profiler.Trc")).back(), c.warning);
        EXPECT_NE(out.find(word(c.shown - 1)), std::string::npos);
        // For statistic, EW18: must appear and EW20: must not; with 12 shown, EW24: lies past the
        // last word anyway.
        EXPECT_EQ(out.find(word(c.shown)), std::string::npos);
    }
}

// Fifty-two channels, C0 to C51, are added straight to a document without a run. The XML keeps C0
// to C49, drops C50 and C51, and still writes the closing text after the cap.
TEST(ChannelCap, XmlShowsTheFirstFiftyChannels) {
    document::Document doc;
    document::open_document(doc);
    for (int i = 0; i < 52; ++i) {
        std::string name = "C";
        name += std::to_string(i);
        document::add_channel(doc, name, "", std::int64_t{i});
    }
    document::add_closing_text(doc, "done");
    document::end_document(doc);
    const std::string xml = rendered(doc);
    EXPECT_NE(xml.find("<Channel>C49</Channel>"), std::string::npos);
    EXPECT_EQ(xml.find("<Channel>C50</Channel>"), std::string::npos);
    EXPECT_NE(xml.find("<Text>done</Text>"), std::string::npos);
}

}  // namespace
