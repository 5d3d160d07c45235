// The walk over one area's words: how far a 32-bit word at its end reaches,
// and what a word that is no number shows.
#include "report/area_report.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using namespace report;
using Names = std::array<std::string, 8>;

TEST(AreaWalk, WalkedBytesReachPastTheWindowOnlyForA32BitLastWord) {
    struct Case {
        const char* what;
        Area area;
        Names names;
        const char* parameter_line;
        std::int64_t last;
        std::int64_t bytes;
    } cases[] = {
        {"16-bit words", Area::Input, {}, "Plc1.txt Input,No=4", 7, 8},
        {"Real at the end", Area::Input, {"", "", "", "", "", "", "T;;Real"}, "Plc1.txt Input,No=4", 7, 10},
        {"Real inside", Area::Input, {"", "", "", "", "T;;Real", "", "x"}, "Plc1.txt Input,No=4", 7, 8},
        {"override", Area::Merker, {}, "Plc1.txt Merker,No=3,DInt", 5, 8},
        {"override inside", Area::Merker, {}, "Plc1.txt Merker,No=4,DInt", 7, 8},
        {"data block", Area::DataBlock, {"", "", "T;Real"}, "Plc1.txt DBase=1,No=2", 3, 6},
        {"data block, type not last", Area::DataBlock, {"", "", "T;Real;u"}, "Plc1.txt DBase=1,No=2", 3, 4},
        {"overview word", Area::Output, {"T;;DWord"}, "Plc1.txt OverView,Group=6", 0, 4},
        {"no word", Area::Input, {"T;;Real"}, "Plc1.txt Input,No=0", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AreaWords words{c.area, 1, c.names, 0, c.last, c.parameter_line};
        EXPECT_EQ(walked_bytes(words), c.bytes);
    }
}

TEST(AreaWalk, RealThatIsNoNumberIsTracedAndCountsNoChannel) {
    TempDir dir;
    TraceLog log;
    ASSERT_TRUE(open_trace_log(log, dir.file("Profiler.Trc")));
    Document doc;
    doc.flavour = Flavour::ConText;
    const Names names{"Temp;degC;Real", "", "", "", "Level"};
    const std::uint8_t bytes[] = {0x7F, 0x80, 0x00, 0x00, 0x00, 0x2A};
    show_area(doc, log, {Area::Input, 0, names, 4, 9, "Plc1.txt Input,Strt=4,No=3"}, 0, bytes);
    close_trace_log(log);
    EXPECT_EQ(doc.text, "ConText.EW8__Level 42, <EW8: Level (Int)>\r\n");
    EXPECT_EQ(doc.channel_counter, 1);
    EXPECT_EQ(trace_messages(dir.read("Profiler.Trc")),
              (std::vector<std::string>{"DMP Input-Bytes...", "DMP 7F 80 00 00 00 2A  .. .. .. .. .. .. .. ..",
                                        "Wrn EW4: Temp is no finite number (Real 7F800000): no channel"}));
}

}  // namespace
