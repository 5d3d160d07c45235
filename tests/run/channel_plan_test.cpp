// The channel plan: how far a wide value at the window's end makes the
// request reach, and what a word that is no number shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plan/channel_plan.h"
#include "run/controller_steps.h"
#include "support/fake_snap7.h"
#include "support/rendered.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using Names = std::array<std::string, 8>;

// Each name's index is its byte offset, so with No=4 (bytes 0 to 7) a Real at offset 6 needs bytes
// 6 to 9 and makes the request 10, and an LReal there makes it 14. A wide value inside the window
// leaves 8. Under a DInt override, Merker No=3 has a 6-byte window whose last DInt at MW4 reaches
// 8.
TEST(ChannelPlan, RequestReachesPastTheWindowOnlyForAWideLastValue) {
    struct Case {
        const char* what;
        plc::Area area;
        Names names;
        const char* parameter_line;
        std::int64_t bytes;
    } cases[] = {
        {"16-bit words", plc::Area::Input, {}, "Plc1.txt Input,No=4", 8},
        {"Real at the end", plc::Area::Input, {"", "", "", "", "", "", "T;;Real"}, "Plc1.txt Input,No=4", 10},
        {"Real inside", plc::Area::Input, {"", "", "", "", "T;;Real", "", "x"}, "Plc1.txt Input,No=4", 8},
        {"override", plc::Area::Merker, {}, "Plc1.txt Merker,No=3,DInt", 8},
        {"override inside", plc::Area::Merker, {}, "Plc1.txt Merker,No=4,DInt", 8},
        {"data block", plc::Area::DataBlock, {"", "", "T;Real"}, "Plc1.txt DBase=1,No=2", 6},
        {"data block, type not last", plc::Area::DataBlock, {"", "", "T;Real;u"}, "Plc1.txt DBase=1,No=2", 4},
        {"overview word", plc::Area::Output, {"T;;DWord"}, "Plc1.txt OverView,Group=6", 4},
        {"LReal at the end", plc::Area::Input, {"", "", "", "", "", "", "T;;LReal"}, "Plc1.txt Input,No=4", 14},
        {"LInt inside", plc::Area::Input, {"T;;LInt"}, "Plc1.txt Input,No=4", 8},
        {"64-bit override", plc::Area::Merker, {}, "Plc1.txt Merker,No=3,ULInt", 8},
        {"64-bit override in the capped merker window", plc::Area::Merker, {}, "Plc1.txt Merker,No=5,LReal", 8},
        {"data block LInt", plc::Area::DataBlock, {"", "", "T;LInt"}, "Plc1.txt DBase=1,No=2", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const selection::Selection selection = selection::interpret_parameter_line(c.parameter_line);
        profile::Profile profile;
        // Word lines are built with word_line rather than parsed, one for each non-empty name,
        // with its index as the offset.
        for (std::size_t offset = 0; offset < c.names.size(); ++offset)
            if (!c.names[offset].empty())
                profile.lines.push_back(profile::word_line(c.area, static_cast<std::int64_t>(offset), c.names[offset]));
        EXPECT_EQ(plan::plan_channels(selection, profile).request_bytes, c.bytes);
    }
}

// Merker No=6 would span 12 bytes but is cut to an 8-byte window, which leaves the four words MW0
// to MW6. The overview with No=6 keeps a 12-byte request and plans one word in each of its three
// areas.
TEST(ChannelPlan, MerkersAloneAreCappedAndTheOverviewIsNot) {
    const profile::Profile profile;
    const plan::ChannelPlan merkers =
        plan::plan_channels(selection::interpret_parameter_line("P Merker,No=6"), profile);
    EXPECT_TRUE(merkers.capped);
    EXPECT_EQ(merkers.window_bytes, 8);
    EXPECT_EQ(merkers.areas.at(0).channels.size(), 4u);
    const plan::ChannelPlan overview =
        plan::plan_channels(selection::interpret_parameter_line("P OverView,No=6"), profile);
    EXPECT_FALSE(overview.capped);
    EXPECT_EQ(overview.request_bytes, 12);
    ASSERT_EQ(overview.areas.size(), 3u);
    for (const plan::AreaPlan& area : overview.areas) EXPECT_EQ(area.channels.size(), 1u);
}

// Word-line offsets count from the window's start Strt=4, so offsets 0 and 4 name EW4 and EW8. In
// the Real case Temp gets no channel and Level at EW8 shows 00 2A = 42. In the LReal case Energy
// covers bytes 4 to 11, including EW8, so Level does not show and the only channel is the unnamed
// EW12 with 42.
TEST(ChannelPlan, FloatingPointValueThatIsNoNumberIsTracedAndGetsNoChannel) {
    struct Case {
        const char* name_text;
        std::vector<std::uint8_t> bytes;
        const char* dump;
        const char* warning;
        const char* out;
    } cases[] = {
        {"Temp;degC;Real",
         {0x7F, 0x80, 0x00, 0x00, 0x00, 0x2A},
         "DMP 7F 80 00 00 00 2A  .. .. .. .. .. .. .. ..",
         "Wrn EW4: Temp is no finite number (Real 7F800000): no channel",
         "ConText.EW8__Level 42, <EW8: Level (Int)>\r\n"},
        {"Energy;kWh;LReal",
         {0xFF, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x2A},
         "DMP FF F8 00 00 00 00 00 01 00 2A  .. .. .. ..",
         "Wrn EW4: Energy is no finite number (LReal FFF8000000000001): no channel",
         "ConText.EW12__ 42, <EW12:  (Int)>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name_text);
        fake::reset();
        fake::script().item_bytes[0] = c.bytes;
        TempDir dir;
        run::StartUp startup;
        run::Results results;
        ASSERT_TRUE(trace::open_trace_log(results.trace, dir.file("Profiler.Trc")));
        const selection::Selection selection =
            selection::interpret_parameter_line("Plc1.txt Input,Strt=4,No=" + std::to_string(c.bytes.size() / 2));
        profile::Profile profile;
        profile.lines.push_back(profile::word_line(plc::Area::Input, 0, c.name_text));
        profile.lines.push_back(profile::word_line(plc::Area::Input, 4, "Level"));
        const plan::ChannelPlan plan = plan::plan_channels(selection, profile);
        plc::Client client;
        client.create();
        run::read_and_show({startup, selection, profile, plan}, client, results);
        trace::close_trace_log(results.trace);
        EXPECT_EQ(rendered(results.document, "context"), c.out);
        // The document is never opened or closed here, so the single entry is the one channel that
        // remains.
        EXPECT_EQ(results.document.entries.size(), 1u);
        const std::vector<std::string> trace = trace_messages(dir.read("Profiler.Trc"));
        ASSERT_GE(trace.size(), 3u);
        // The last three trace lines are the dump's heading, the dump itself, and the warning with
        // the address, the type and the raw bytes in hex.
        EXPECT_EQ(std::vector<std::string>(trace.end() - 3, trace.end()),
                  (std::vector<std::string>{"DMP Input-Bytes...", c.dump, c.warning}));
    }
}

}  // namespace
