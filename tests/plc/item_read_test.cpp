// The read of "Lines": how its items are packed into requests that the
// negotiated PDU takes, and how the requests' answers become each item's
// bytes, through the scripted client.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "plc/item_read.h"
#include "run/run_sequence.h"
#include "support/fake_snap7.h"
#include "support/rendered.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using plc::Area;
using plc::ItemPiece;
using plc::ItemRequest;
using plc::ReadItem;
using Bytes = std::vector<std::uint8_t>;
using Requests = std::vector<ItemRequest>;

// The sizes the wire gives a request and its reply, counted here on their own.
std::int64_t request_size(const ItemRequest& request) { return 12 + 12 * static_cast<std::int64_t>(request.size()); }
std::int64_t reply_size(const ItemRequest& request) {
    std::int64_t size = 14;
    for (std::size_t k = 0; k < request.size(); ++k)
        size += 4 + request[k].bytes + (k + 1 < request.size() ? request[k].bytes % 2 : 0);
    return size;
}

bool addressable(const ReadItem& item) {
    return item.bytes > 0 && item.start >= 0 && item.start + item.bytes <= (std::int64_t{1} << 21) &&
           (item.area != Area::DataBlock || (item.block >= 0 && item.block <= 65535));
}

// What every packing must hold: each request within 20 items and the PDU both
// ways, and the pieces, read one request after the other, cover each item
// that can be asked for exactly once and in order, parts of whole words but
// its last; no piece for any other item.
void expect_sound(const std::vector<ReadItem>& items, int pdu, const Requests& requests) {
    std::vector<ItemPiece> pieces;
    for (std::size_t r = 0; r < requests.size(); ++r) {
        SCOPED_TRACE("request " + std::to_string(r + 1));
        EXPECT_FALSE(requests[r].empty());
        EXPECT_LE(requests[r].size(), plc::max_request_items);
        EXPECT_LE(request_size(requests[r]), pdu);
        EXPECT_LE(reply_size(requests[r]), pdu);
        pieces.insert(pieces.end(), requests[r].begin(), requests[r].end());
    }
    auto piece = pieces.begin();
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        if (!addressable(items[i])) continue;
        std::int64_t covered = 0;
        for (; piece != pieces.end() && piece->item == i; ++piece) {
            EXPECT_EQ(piece->from, covered);
            EXPECT_GT(piece->bytes, 0);
            covered += piece->bytes;
            if (covered < items[i].bytes) {
                EXPECT_EQ(piece->bytes % 2, 0) << "a part that is no whole words";
            }
        }
        EXPECT_EQ(covered, items[i].bytes);
    }
    EXPECT_TRUE(piece == pieces.end()) << "a piece out of order, or for an item no request can ask for";
}

std::vector<ReadItem> inputs(std::size_t count, std::int64_t bytes) {
    std::vector<ReadItem> items;
    for (std::size_t i = 0; i < count; ++i)
        items.push_back({Area::Input, 0, static_cast<std::int64_t>(i) * 100, bytes});
    return items;
}

// The requests of the case as item, from and bytes of each piece.
ItemRequest pieces(std::initializer_list<ItemPiece> list) { return list; }

// n pieces of items first, first + 1, ..., each whole.
ItemRequest whole_items(std::size_t first, std::size_t n, std::int64_t bytes) {
    ItemRequest request;
    for (std::size_t i = first; i < first + n; ++i) request.push_back({i, 0, bytes});
    return request;
}

TEST(PackRequests, ItemsGoOutInAsFewRequestsAsThePduTakes) {
    struct Case {
        const char* what;
        std::vector<ReadItem> items;
        int pdu;
        Requests expected;
    } cases[] = {
        {"one small item", {{Area::Merker, 0, 10, 2}}, 480, {pieces({{0, 0, 2}})}},
        {"20 items in one request", inputs(20, 2), 480, {whole_items(0, 20, 2)}},
        {"21 items: 20 and 1", inputs(21, 2), 480, {whole_items(0, 20, 2), whole_items(20, 1, 2)}},
        // 12 + 12 x 19 = 240: the request, not the reply, is the limit.
        {"PDU 240: 19 items a request",
         inputs(40, 2),
         240,
         {whole_items(0, 19, 2), whole_items(19, 19, 2), whole_items(38, 2, 2)}},
        // 14 + 4 + 222 = 240.
        {"the largest item a PDU of 240 takes, alone",
         {{Area::DataBlock, 10, 0, plc::max_item_bytes}},
         240,
         {pieces({{0, 0, 222}})}},
        {"an item one byte too large for PDU 240: a part and the rest",
         {{Area::DataBlock, 10, 0, 223}},
         240,
         {pieces({{0, 0, 222}}), pieces({{0, 222, 1}})}},
        // 101 - 14 - 4 = 83 bytes of room: 82 in whole words.
        {"an item larger than a reply: parts of whole words",
         {{Area::Input, 0, 0, 200}},
         101,
         {pieces({{0, 0, 82}}), pieces({{0, 82, 82}}), pieces({{0, 164, 36}})}},
        // 14 + (4 + 3 + 1) + (4 + 214) = 240: the odd item is padded once
        // another follows it.
        {"padding of an odd item counts",
         {{Area::Input, 0, 0, 3}, {Area::Output, 0, 0, 214}},
         240,
         {pieces({{0, 0, 3}, {1, 0, 214}})}},
        {"padding of an odd item counts: one byte more is another request",
         {{Area::Input, 0, 0, 3}, {Area::Output, 0, 0, 215}},
         240,
         {pieces({{0, 0, 3}}), pieces({{1, 0, 215}})}},
        // 14 + (4 + 214) + (4 + 3) = 239: nothing follows the last to pad it.
        {"the last item is not padded",
         {{Area::Output, 0, 0, 214}, {Area::Input, 0, 0, 3}},
         240,
         {pieces({{0, 0, 214}, {1, 0, 3}})}},
        // An item that fits a request alone is read in one piece: its values
        // come from one moment of the controller.
        {"an item that fits a request alone is not split",
         {{Area::DataBlock, 10, 0, 200}, {Area::DataBlock, 11, 0, 100}},
         240,
         {pieces({{0, 0, 200}}), pieces({{1, 0, 100}})}},
        // An item whose reply fills the PDU exactly (14 + 4 + 222 = 240,
        // 14 + 4 + 462 = 480) fits a request alone: after a smaller item it
        // goes whole into a request of its own, not a part into the room left.
        {"after an item, one that fills PDU 240 exactly goes whole into the next request",
         {{Area::Input, 0, 0, 2}, {Area::DataBlock, 10, 0, 222}},
         240,
         {pieces({{0, 0, 2}}), pieces({{1, 0, 222}})}},
        {"after a larger item, one that fills PDU 240 exactly goes whole into the next request",
         {{Area::Input, 0, 0, 100}, {Area::DataBlock, 10, 0, 222}},
         240,
         {pieces({{0, 0, 100}}), pieces({{1, 0, 222}})}},
        {"after an item, one that fills PDU 480 exactly goes whole into the next request",
         {{Area::Input, 0, 0, 2}, {Area::DataBlock, 10, 0, 462}},
         480,
         {pieces({{0, 0, 2}}), pieces({{1, 0, 462}})}},
        {"an item too large for any request starts in the room left",
         {{Area::Input, 0, 0, 20}, {Area::Output, 0, 0, 200}},
         101,
         {pieces({{0, 0, 20}, {1, 0, 58}}), pieces({{1, 58, 82}}), pieces({{1, 140, 60}})}},
        // 12 + 12 = 24 bytes for a request of one item.
        {"PDU too small for a request of one item", {{Area::Input, 0, 0, 2}}, 23, {}},
        {"PDU just large enough for one item",
         {{Area::Input, 0, 0, 2}, {Area::Input, 0, 100, 2}},
         24,
         {pieces({{0, 0, 2}}), pieces({{1, 0, 2}})}},
        {"items a request cannot address get no piece",
         {{Area::DataBlock, 65536, 0, 2},
          {Area::Input, 0, 0, 2},
          {Area::DataBlock, -1, 0, 2},
          {Area::Input, 0, (1 << 21) - 1, 2},
          {Area::Merker, 0, std::int64_t{INT32_MAX} + 1, 2},
          {Area::Output, 0, -2, 2},
          {Area::Output, 0, 4, 0},
          {Area::DataBlock, 65535, (1 << 21) - 2, 2}},
         480,
         {pieces({{1, 0, 2}, {7, 0, 2}})}},
        {"nothing to read", {}, 480, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Requests requests = plc::pack_requests(c.items, c.pdu);
        ASSERT_EQ(requests.size(), c.expected.size());
        for (std::size_t r = 0; r < requests.size(); ++r) {
            ASSERT_EQ(requests[r].size(), c.expected[r].size()) << "request " << r + 1;
            for (std::size_t k = 0; k < requests[r].size(); ++k) {
                EXPECT_EQ(requests[r][k].item, c.expected[r][k].item) << "request " << r + 1 << " piece " << k;
                EXPECT_EQ(requests[r][k].from, c.expected[r][k].from) << "request " << r + 1 << " piece " << k;
                EXPECT_EQ(requests[r][k].bytes, c.expected[r][k].bytes) << "request " << r + 1 << " piece " << k;
            }
        }
        if (!c.expected.empty()) expect_sound(c.items, c.pdu, requests);
    }
}

TEST(PackRequests, EveryMixOfSizesFitsThePduAndCoversEachItemOnce) {
    // Sizes that fill requests to every remainder, odd ones among them, at
    // the PDUs controllers negotiate and at small ones.
    const std::int64_t sizes[] = {1, 2, 3, 4, 7, 8, 31, 64, 101, 150, 221, 222};
    for (const int pdu : {26, 50, 97, 240, 241, 480, 960}) {
        for (std::size_t shift = 0; shift < std::size(sizes); ++shift) {
            std::vector<ReadItem> items;
            for (std::size_t i = 0; i < 45; ++i) {
                const Area area = static_cast<Area>(i % 4);
                items.push_back({area, area == Area::DataBlock ? static_cast<std::int32_t>(i) : 0,
                                 static_cast<std::int64_t>(i) * 300, sizes[(i + shift) % std::size(sizes)]});
            }
            SCOPED_TRACE("PDU " + std::to_string(pdu) + ", sizes from " + std::to_string(sizes[shift]));
            const Requests requests = plc::pack_requests(items, pdu);
            ASSERT_FALSE(requests.empty());
            expect_sound(items, pdu, requests);
            // An item is split only when it cannot go whole into a request.
            for (const ItemRequest& request : requests)
                for (const ItemPiece& piece : request)
                    if (piece.bytes < items[piece.item].bytes) {
                        EXPECT_GT(14 + 4 + items[piece.item].bytes, pdu);
                    }
        }
    }
}

class ItemRead : public ::testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        client.create();
    }
    void TearDown() override { client.destroy(); }
    plc::Client client;
};

TEST_F(ItemRead, EachPieceIsAskedAtItsAddressAndLandsInItsItem) {
    const std::vector<ReadItem> items{
        {Area::DataBlock, 12, 6, 4}, {Area::Input, 0, 10, 2}, {Area::Merker, 0, 0, 200}, {Area::Output, 0, 3, 1}};
    // The merkers' 200 bytes in three parts, one in each request.
    const Requests requests{pieces({{0, 0, 4}, {1, 0, 2}, {2, 0, 60}}), pieces({{2, 60, 82}}),
                            pieces({{2, 142, 58}, {3, 0, 1}})};
    expect_sound(items, 101, requests);
    fake::script().item_bytes_per_read = {{Bytes{0x41, 0xAC, 0x00, 0x00}, Bytes{0x01, 0x2C}, Bytes(60, 0x11)},
                                          {Bytes(82, 0x22)},
                                          {Bytes(58, 0x33), Bytes{0x05}}};
    const plc::ItemsReply reply = plc::read_items(client, items, requests);
    ASSERT_EQ(reply.result, 0);
    const auto& reads = fake::record().reads;
    ASSERT_EQ(reads.size(), 3u);
    struct Asked {
        int area, db, start, amount;
    };
    const std::vector<std::vector<Asked>> asked{{{S7AreaDB, 12, 6, 4}, {S7AreaPE, 0, 10, 2}, {S7AreaMK, 0, 0, 60}},
                                                {{S7AreaMK, 0, 60, 82}},
                                                {{S7AreaMK, 0, 142, 58}, {S7AreaPA, 0, 3, 1}}};
    for (std::size_t r = 0; r < asked.size(); ++r) {
        ASSERT_EQ(reads[r].size(), asked[r].size()) << r;
        for (std::size_t k = 0; k < asked[r].size(); ++k) {
            SCOPED_TRACE("request " + std::to_string(r + 1) + " item " + std::to_string(k));
            EXPECT_EQ(reads[r][k].Area, asked[r][k].area);
            EXPECT_EQ(reads[r][k].DBNumber, asked[r][k].db);
            EXPECT_EQ(reads[r][k].Start, asked[r][k].start);
            EXPECT_EQ(reads[r][k].Amount, asked[r][k].amount);
            EXPECT_EQ(reads[r][k].WordLen, S7WLByte);
        }
    }
    EXPECT_EQ(reply.item_results, (std::vector<int>{0, 0, 0, 0}));
    Bytes merkers(60, 0x11);
    merkers.insert(merkers.end(), 82, 0x22);
    merkers.insert(merkers.end(), 58, 0x33);
    EXPECT_EQ(reply.bytes, (std::vector<Bytes>{{0x41, 0xAC, 0x00, 0x00}, {0x01, 0x2C}, merkers, {0x05}}));
}

TEST_F(ItemRead, AnItemFailsWhenOneOfItsPartsFailsAndAFailedCallEndsTheRead) {
    const std::vector<ReadItem> items{{Area::Input, 0, 0, 2}, {Area::Merker, 0, 0, 200}, {Area::Output, 0, 0, 2}};
    const Requests requests{pieces({{0, 0, 2}, {1, 0, 82}}), pieces({{1, 82, 82}}), pieces({{1, 164, 36}, {2, 0, 2}})};
    // The first part fails, the later ones answer: the item stays failed.
    fake::script().item_results_per_read = {{0, errCliItemNotAvailable}, {0}, {0, errCliAddressOutOfRange}};
    const plc::ItemsReply parts = plc::read_items(client, items, requests);
    EXPECT_EQ(parts.result, 0);
    EXPECT_EQ(parts.item_results, (std::vector<int>{0, errCliItemNotAvailable, errCliAddressOutOfRange}));
    EXPECT_EQ(fake::record().reads.size(), 3u);

    fake::reset();
    fake::script().multi_read_results = {0, errCliSizeOverPDU};
    EXPECT_EQ(plc::read_items(client, items, requests).result, errCliSizeOverPDU);
    EXPECT_EQ(fake::record().reads.size(), 2u);
}

TEST_F(ItemRead, AnItemNoRequestCanAddressIsNotAskedForAndFails) {
    const std::vector<ReadItem> items{{Area::DataBlock, 70000, 0, 2}, {Area::Input, 0, 0, 2}};
    const Requests requests = plc::pack_requests(items, 480);
    fake::script().item_bytes[0] = {0x01, 0x2C};
    const plc::ItemsReply reply = plc::read_items(client, items, requests);
    EXPECT_EQ(reply.result, 0);
    ASSERT_EQ(fake::record().reads.size(), 1u);
    ASSERT_EQ(fake::record().reads[0].size(), 1u);
    EXPECT_EQ(fake::record().reads[0][0].Area, S7AreaPE);
    EXPECT_EQ(reply.item_results, (std::vector<int>{errCliAddressOutOfRange, 0}));
    EXPECT_EQ(reply.bytes[1], (Bytes{0x01, 0x2C}));
}

TEST_F(ItemRead, AReplyLongerThanAPieceFailsTheRead) {
    // Snap7 copies as many bytes as a reply item claims.
    const std::vector<ReadItem> items{{Area::Input, 0, 0, 2}};
    fake::script().item_bytes[0] = {0x01, 0x2C, 0x00};
    EXPECT_EQ(plc::read_items(client, items, plc::pack_requests(items, 480)).result, errCliInvalidPlcAnswer);
}

TEST_F(ItemRead, APduThatCarriesNoRequestReadsNothingAndFails) {
    // No request at all must not read as items answered with zeros.
    const std::vector<ReadItem> items{{Area::Input, 0, 0, 2}};
    const Requests requests = plc::pack_requests(items, 20);
    ASSERT_TRUE(requests.empty());
    const plc::ItemsReply reply = plc::read_items(client, items, requests);
    EXPECT_NE(reply.result, 0);
    EXPECT_TRUE(fake::record().reads.empty());
}

TEST(LinesRead, APduTooSmallForAnyRequestShowsNoValue) {
    TempDir dir;
    dir.write("Plc1.txt", "IP-Addr....: 192.0.2.10\r\nSPS-Rack...: 0\r\nSPS-Slot...: 2\r\n* EW0: Flow\r\n");
    fake::reset();
    fake::script().negotiated_pdu = 20;
    fake::script().error_text = "CPU : total data exceeds the PDU size";
    run::StartUp startup;
    run::Results results;
    startup.base_directory = dir.path();
    EXPECT_EQ(run::run_sensor(startup, results, {"Plc1.txt", "Lines", "Profiler.Prf"}), 0);
    EXPECT_TRUE(results.document.error);
    const std::string document = rendered(results.document);
    EXPECT_NE(document.find("<Text>Multiread Vars: SPS CPU : total data exceeds the PDU size"), std::string::npos)
        << document;
    EXPECT_EQ(document.find("<Value>"), std::string::npos) << document;
    EXPECT_EQ(fake::calls_of("Cli_ReadMultiVars"), 0);
    const std::vector<std::string> trace = trace_messages(dir.read("Profiler.Trc"));
    ASSERT_GE(trace.size(), 5u);
    EXPECT_EQ(trace[trace.size() - 5], "PDU Negotiated = 20");
    EXPECT_EQ(trace[trace.size() - 3], "VAR Lines: 1 Item in 0 Requests");
    EXPECT_EQ(trace[trace.size() - 2].rfind("SPS Multiread Vars --> SPS CPU : total data exceeds the PDU size", 0), 0u)
        << trace[trace.size() - 2];
    EXPECT_EQ(trace.back(), "SPS Ending Connection...");
}

}  // namespace
