// Replies whose items carry more than was asked, through the scripted client:
// Snap7 copies whatever length a reply item claims. And a read split into
// requests whose replies fit the PDU.
#include <gtest/gtest.h>

#include <array>

#include "plc/area_read.h"
#include "plc/wire_checks.h"
#include "run/run_sequence.h"
#include "support/fake_snap7.h"
#include "support/rendered.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// Item 0 is the shown input area here; the read must fail when any item returns more bytes than
// asked.
TEST(AreaRead, ItemLongerThanAskedFailsTheWholeRead) {
    struct Case {
        const char* what;
        int item;
        Bytes bytes;
        bool fails;
    } cases[] = {
        {"shown item, exactly as asked", 0, {0x01, 0x2C}, false},
        {"shown item, one byte more", 0, {0x01, 0x2C, 0x00}, true},
        {"shown item, far more", 0, Bytes(4000, 0x11), true},
        {"item not shown, more", 1, {0x00, 0x01, 0x02}, true},
        {"timer, more than its two bytes", 3, {0x00, 0x10, 0x00, 0x00}, true},
        {"data block, one byte more", 5, {0x00, 0x2A, 0x00}, true},
    };
    // The document a failed read yields, with Snap7's error text behind "Multiread Vars: SPS".
    const std::string error_document =
        "\r\n<Prtg>\r\n<Error>1</Error>\r\n<Text>Multiread Vars: SPS CLI : invalid CPU answer</Text>\r\n\r\n"
        "\r\n</Prtg>\r\n\r\n";
    TempDir dir;
    dir.write("Plc1.txt", "IP-Addr....: 192.0.2.10\r\nSPS-Rack...: 0\r\nSPS-Slot...: 2\r\n* EW4: Flow\r\n");
    for (const Case& c : cases) {
        fake::reset();
        fake::script().error_text = "CLI : invalid CPU answer";
        // Item 0 gets exactly the two bytes asked for by default; the bytes 0x01, 0x2C give the
        // value 300 that the success case looks for.
        fake::script().item_bytes[0] = {0x01, 0x2C};
        // The case then overwrites its own item, which may be item 0 itself.
        fake::script().item_bytes[static_cast<std::size_t>(c.item)] = c.bytes;
        run::StartUp startup;
        run::Results results;
        startup.base_directory = dir.path();
        // The sensor returns 0 even when the read fails; the failure shows in the document.
        EXPECT_EQ(run::run_sensor(startup, results, {"Plc1.txt", "Input,Strt=4,No=1", "Profiler.Prf"}), 0);
        const Lines trace = trace_messages(dir.read("Profiler.Trc"));
        if (c.fails) {
            EXPECT_EQ(rendered(results.document), error_document) << c.what;
            // The read's failure and the closing of the connection must be the last two trace
            // messages.
            EXPECT_EQ(Lines(trace.end() - 2, trace.end()),
                      (Lines{"SPS Multiread Vars --> SPS CLI : invalid CPU answer", "SPS Ending Connection..."}))
                << c.what;
        } else {
            EXPECT_NE(rendered(results.document).find("<Channel>EW4: Flow</Channel>"), std::string::npos) << c.what;
            EXPECT_NE(rendered(results.document).find("<Value>300</Value>"), std::string::npos) << c.what;
            EXPECT_FALSE(results.document.error) << c.what;
        }
    }
}

TEST(AreaRead, BlockNumberBeyondSixteenBitsIsNeverAskedFor) {
    struct Case {
        const char* block;
        int asked_block;  // as the request carries it
        int asked_amount;
    } cases[] = {
        {"65535", 65535, 2},
        {"65546", 0, 0},   // would read DB10
        {"-65526", 0, 0},  // likewise
        {"-1", 0, 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        dir.write("Plc1.txt", "IP-Addr....: 192.0.2.10\r\nSPS-Rack...: 0\r\nSPS-Slot...: 2\r\n");
        fake::reset();
        fake::script().item_bytes[5] = {0x00, 0x2A};
        run::StartUp startup;
        run::Results results;
        startup.base_directory = dir.path();
        EXPECT_EQ(run::run_sensor(startup, results,
                                  {"Plc1.txt", "DBase=" + std::string(c.block) + ",Strt=0,No=1", "Profiler.Prf"}),
                  0);
        // All six items are still sent, with block and amount set to 0 when the number does not
        // fit.
        ASSERT_EQ(fake::record().items.size(), 6u);
        EXPECT_EQ(fake::record().items[5].DBNumber, c.asked_block) << c.block;
        EXPECT_EQ(fake::record().items[5].Amount, c.asked_amount) << c.block;
        // The other areas are asked as usual.
        EXPECT_EQ(fake::record().items[0].Amount, 2) << c.block;
        const Lines trace = trace_messages(dir.read("Profiler.Trc"));
        // The data-block value appears only when something was asked for.
        const bool shown = c.asked_amount > 0;
        EXPECT_EQ(rendered(results.document).find("<Value>42</Value>") != std::string::npos, shown) << c.block;
        // Nothing read from the selected area is traced as "DMP No Data...".
        EXPECT_EQ(std::find(trace.begin(), trace.end(), "DMP No Data...") != trace.end(), !shown) << c.block;
        // The selected area read nothing: an error, not an empty success.
        EXPECT_EQ(results.document.error, !shown) << c.block;
    }
}

// Called with start 0, -2 bytes and block 1, without a running sensor.
TEST(AreaRead, NegativeByteCountAsksForNothing) {
    // Snap7 would send -2 as a request for 65534 bytes.
    fake::reset();
    plc::Client client;
    client.create();
    const plc::AreaReply reply = plc::read_areas(client, {0, -2, 1});
    ASSERT_EQ(fake::record().items.size(), 6u);
    // Items 0, 1, 2 and 5 take the byte window, so each must ask for 0 and get nothing back.
    for (int i : {0, 1, 2, 5}) {
        EXPECT_EQ(fake::record().items[i].Amount, 0) << i;
        EXPECT_TRUE(reply.bytes[i].empty()) << i;
    }
    // Asking for nothing is no failure of the call.
    EXPECT_EQ(reply.result, 0);
}

TEST(AreaRead, ReplySizeAndTheLargestPartOfAPdu) {
    // 42 bytes and 8 per word; an odd amount padded but in the last item.
    const std::pair<std::int64_t, std::int64_t> replies[] = {{0, 42},   {2, 50},   {48, 234}, {50, 242},
                                                             {64, 298}, {66, 306}, {7, 73},   {-4, 42}};
    // Worked: 48 bytes give 42 + 4×48 = 234. 7 bytes give 42 + 4×7 + 3 pad bytes = 73. -4 counts
    // as 0, giving 42.
    for (const auto& [bytes, reply] : replies) EXPECT_EQ(plc::reply_size(bytes), reply) << bytes;
    // part_size is the largest even part whose reply fits the PDU: 240 gives 48 (234 fits, 50
    // would need 242); 49 gives 0, since even 2 bytes need 50.
    const std::pair<int, std::int64_t> parts[] = {{240, 48}, {480, 108}, {960, 228}, {50, 2}, {49, 0}, {0, 0}};
    for (const auto& [pdu, part] : parts) {
        EXPECT_EQ(plc::part_size(pdu), part) << pdu;
        if (part > 0) {
            // Parts are even, so part + 2 is the next candidate and must no longer fit.
            EXPECT_LE(plc::reply_size(part), pdu) << pdu;
            EXPECT_GT(plc::reply_size(part + 2), pdu) << pdu;
        }
    }
}

// Each test starts from a reset script and a fresh client, destroyed afterwards.
class SplitRead : public ::testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        client.create();
    }
    void TearDown() override { client.destroy(); }
    plc::Client client;
};

TEST_F(SplitRead, EachRequestAsksTheNextPartIntoItsPlace) {
    fake::script().item_bytes[0] = Bytes(16, 0x5A);
    // 64 bytes from 10 in parts of 48 for DB 7: one request for 48 at 10, then one for 16 at 58.
    const plc::AreaReply reply = plc::read_areas(client, {10, 64, 7, 48});
    ASSERT_EQ(reply.result, 0);
    const auto& reads = fake::record().reads;
    ASSERT_EQ(reads.size(), 2u);
    const std::pair<int, int> parts[] = {{10, 48}, {58, 16}};
    for (std::size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(reads[r].size(), 6u);
        for (int i : {0, 1, 2, 5}) {
            EXPECT_EQ(reads[r][i].Start, parts[r].first) << i;
            EXPECT_EQ(reads[r][i].Amount, parts[r].second) << i;
            // Each request writes into the same buffer, 48 bytes further on per earlier request,
            // so the parts land in place.
            EXPECT_EQ(static_cast<std::uint8_t*>(reads[r][i].pdata),
                      static_cast<std::uint8_t*>(reads[0][i].pdata) + 48 * static_cast<int>(r))
                << i;
        }
        EXPECT_EQ(reads[r][5].DBNumber, 7);
        // Items 3 and 4 ask for 1 in every request, apart from the window.
        for (int i : {3, 4}) EXPECT_EQ(reads[r][i].Amount, 1) << i;
    }
    for (int i : {0, 1, 2, 5}) EXPECT_EQ(reply.bytes[i].size(), 64u) << i;
    // The reply hands out the buffer the first request wrote into.
    EXPECT_EQ(reply.bytes[0].data(), static_cast<std::uint8_t*>(reads[0][0].pdata));
    // The script's 16 bytes fill the start of each part: bytes 0..15 from the first, 48..63 from
    // the second.
    EXPECT_EQ(Bytes(reply.bytes[0].begin(), reply.bytes[0].begin() + 16), Bytes(16, 0x5A));
    EXPECT_EQ(Bytes(reply.bytes[0].begin() + 48, reply.bytes[0].end()), Bytes(16, 0x5A));
}

TEST_F(SplitRead, AnItemFailsWhenOnePartFailsAndAFailedCallEndsTheRead) {
    // The first request succeeds; the second fails items 1 and 5.
    fake::script().item_results_per_read = {{0, 0, 0, 0, 0, 0}, {0, 0x00900000, 0, 0, 0, 0x00C00000}};
    const plc::AreaReply partly = plc::read_areas(client, {0, 64, 1, 48});
    // Failed items leave the call's result 0; their codes sit in item_results.
    EXPECT_EQ(partly.result, 0);
    EXPECT_EQ(partly.item_results, (std::array<int, 6>{0, 0x00900000, 0, 0, 0, 0x00C00000}));

    fake::reset();
    // A failing first call stops the read after one request and becomes its result.
    fake::script().multi_read_results = {-1};
    EXPECT_EQ(plc::read_areas(client, {0, 64, 1, 48}).result, -1);
    EXPECT_EQ(fake::record().reads.size(), 1u);

    fake::reset();
    // A failing second call becomes the result, after both requests.
    fake::script().multi_read_results = {0, 0x00700000};
    EXPECT_EQ(plc::read_areas(client, {0, 64, 1, 48}).result, 0x00700000);
    EXPECT_EQ(fake::record().reads.size(), 2u);
}

TEST_F(SplitRead, AWindowThatFitsThePartIsOneRequest) {
    // A part of 0 or below, or one at least as large as the window, gives a single request.
    for (const std::int64_t part : {0, 64, 100, -2}) {
        fake::reset();
        const plc::AreaReply reply = plc::read_areas(client, {4, 64, 1, part});
        ASSERT_EQ(fake::record().reads.size(), 1u) << part;
        EXPECT_EQ(fake::record().items.at(0).Start, 4) << part;
        EXPECT_EQ(fake::record().items.at(0).Amount, 64) << part;
        EXPECT_EQ(reply.bytes[0].size(), 64u) << part;
    }
}

TEST_F(SplitRead, AnItemThatFailedInAnEarlierPartStaysFailed) {
    // The later part's success must not take the place of the earlier failure.
    fake::script().item_results_per_read = {{0x00900000, 0, 0, 0, 0, 0x00C00000}, {0, 0, 0, 0, 0, 0}};
    const plc::AreaReply reply = plc::read_areas(client, {0, 64, 1, 48});
    EXPECT_EQ(fake::record().reads.size(), 2u);
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.item_results, (std::array<int, 6>{0x00900000, 0, 0, 0, 0, 0x00C00000}));
}

}  // namespace
