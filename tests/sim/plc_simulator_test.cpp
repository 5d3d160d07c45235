// The simulator's server read back through the real Snap7 client. Every test
// listens on a loopback address of its own, so they can run side by side.
#include "sim/plc_simulator.h"

#include <gtest/gtest.h>

#include "sim_client.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using simtest::Client;
using simtest::Item;

// A simulator that is listening, and a client connected to it.
struct ServedAndConnected : ServedSimulator {
    ServedAndConnected(const std::string& address, sim::Memory memory) : ServedSimulator(address, std::move(memory)) {
        EXPECT_EQ(client.connect(address), 0);
    }
    Client client;
};

Bytes untouched(std::size_t n) { return Bytes(n, simtest::untouched); }

TEST(PlcSimulator, ServesTheSensorsSixItemRead) {
    ServedAndConnected served(loopback::address(loopback::simulator, 0),
                              memory_of({"EB4=01 2C 01 23 FF FE", "AB4=00 01 03 E8 00 00", "MB4=12 34 FF FF 00 02",
                                         "T0=00 10", "Z0=00 05", "DB10.DBB4=00 2A 02 50 80 00"}));
    auto items = simtest::sensor_items(4, 6, 10);
    ASSERT_EQ(simtest::read(served.client, items), 0);
    for (const Item& item : items) EXPECT_EQ(item.result, 0) << "area " << item.area;
    EXPECT_EQ(items[0].first(6), (Bytes{0x01, 0x2C, 0x01, 0x23, 0xFF, 0xFE}));
    EXPECT_EQ(items[1].first(6), (Bytes{0x00, 0x01, 0x03, 0xE8, 0x00, 0x00}));
    EXPECT_EQ(items[2].first(6), (Bytes{0x12, 0x34, 0xFF, 0xFF, 0x00, 0x02}));
    EXPECT_EQ(items[3].first(2), (Bytes{0x00, 0x10}));
    EXPECT_EQ(items[4].first(2), (Bytes{0x00, 0x05}));
    EXPECT_EQ(items[5].first(6), (Bytes{0x00, 0x2A, 0x02, 0x50, 0x80, 0x00}));
    // Nothing beyond the amount asked for.
    for (int i : {0, 1, 2, 5}) EXPECT_EQ(Bytes(items[i].bytes.begin() + 6, items[i].bytes.begin() + 16), untouched(10));
}

TEST(PlcSimulator, DataBlocksExistOnlyWhenNamed) {
    ServedAndConnected served(loopback::address(loopback::simulator, 1), memory_of({"EB0=01 02", "DB10.DBB0=00 2A"}));
    // DB0 is what the sensor asks for when no block is selected.
    for (int db : {11, 0}) {
        SCOPED_TRACE(db);
        auto items = simtest::sensor_items(0, 2, db);
        ASSERT_EQ(simtest::read(served.client, items), 0);
        EXPECT_EQ(items[5].result, simtest::item_not_available);
        EXPECT_EQ(items[5].first(2), untouched(2));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(items[i].result, 0) << "item " << i + 1;
        EXPECT_EQ(items[0].first(2), (Bytes{0x01, 0x02}));
    }
}

TEST(PlcSimulator, AreasEndWhereTheirSizeSays) {
    ServedAndConnected served(
        loopback::address(loopback::simulator, 2),
        memory_of({"EB1022=AB CD", "MB1023=01", "DB10.DBB0=00 2A 02 50", "DB20.SIZE=64", "T255=0F 0E"}));
    struct Case {
        int area, db, start, amount, result;
    };
    const Case cases[] = {
        {S7AreaPE, 0, 1022, 2, 0},
        {S7AreaPE, 0, 1023, 2, simtest::address_out_of_range},
        {S7AreaPA, 0, 1022, 2, 0},
        {S7AreaPA, 0, 1024, 1, simtest::address_out_of_range},
        {S7AreaMK, 0, 1023, 1, 0},
        {S7AreaMK, 0, 1023, 2, simtest::address_out_of_range},
        {S7AreaDB, 10, 2, 2, 0},
        {S7AreaDB, 10, 3, 2, simtest::address_out_of_range},
        {S7AreaDB, 10, 4, 1, simtest::address_out_of_range},
        {S7AreaDB, 20, 62, 2, 0},
        {S7AreaDB, 20, 63, 2, simtest::address_out_of_range},
        // Snap7's server serves timer n from byte n / 2, so the last timer it can
        // reach is 1021; what it serves there is the area's last two bytes.
        {S7AreaTM, 0, 1021, 1, 0},
        {S7AreaTM, 0, 1022, 1, simtest::address_out_of_range},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " db " << c.db << " start " << c.start);
        Item item{c.area, c.db, c.start, c.amount};
        EXPECT_EQ(simtest::read_one(served.client, item), c.result);
    }
    Item last_input{S7AreaPE, 0, 1022, 2};
    ASSERT_EQ(simtest::read_one(served.client, last_input), 0);
    EXPECT_EQ(last_input.first(2), (Bytes{0xAB, 0xCD}));
    Item last_timer{S7AreaTM, 0, 1021, 1};
    ASSERT_EQ(simtest::read_one(served.client, last_timer), 0);
    EXPECT_EQ(last_timer.first(2), (Bytes{0x0F, 0x0E}));
}

TEST(PlcSimulator, SetBytesIsServedByTheNextRead) {
    ServedAndConnected served(loopback::address(loopback::simulator, 3),
                              memory_of({"EB0=01 02", "DB10.DBB0=00 00 00 00"}));
    const Bytes word{0x7F, 0xFF};
    ASSERT_TRUE(served.simulator.set_bytes(sim::Area::Inputs, 1, word));
    ASSERT_TRUE(served.simulator.set_bytes(sim::Area::DataBlock, 2, word, 10));
    ASSERT_TRUE(served.simulator.set_bytes(sim::Area::Counters, 0, word));
    auto items = simtest::sensor_items(0, 4, 10);
    ASSERT_EQ(simtest::read(served.client, items), 0);
    EXPECT_EQ(items[0].first(4), (Bytes{0x01, 0x7F, 0xFF, 0x00}));
    EXPECT_EQ(items[4].first(2), word);
    EXPECT_EQ(items[5].first(4), (Bytes{0x00, 0x00, 0x7F, 0xFF}));

    // Outside an area, or in a block that does not exist: refused, nothing changes.
    EXPECT_FALSE(served.simulator.set_bytes(sim::Area::Inputs, 1023, word));
    EXPECT_FALSE(served.simulator.set_bytes(sim::Area::Inputs, static_cast<std::size_t>(-1), word));
    EXPECT_FALSE(served.simulator.set_bytes(sim::Area::DataBlock, 3, word, 10));
    EXPECT_FALSE(served.simulator.set_bytes(sim::Area::DataBlock, 0, word, 11));
    ASSERT_EQ(simtest::read(served.client, items), 0);
    EXPECT_EQ(items[0].first(4), (Bytes{0x01, 0x7F, 0xFF, 0x00}));
    EXPECT_EQ(items[5].first(4), (Bytes{0x00, 0x00, 0x7F, 0xFF}));
    EXPECT_EQ(items[5].result, 0);
}

TEST(PlcSimulator, WithoutTimersAndCountersOnlyTheirItemsFail) {
    sim::Memory memory = memory_of({"EB0=01 02", "DB1.DBB0=03 04"});
    memory.serve_timers = false;
    memory.serve_counters = false;
    ServedAndConnected served(loopback::address(loopback::simulator, 4), std::move(memory));
    auto items = simtest::sensor_items(0, 2, 1);
    ASSERT_EQ(simtest::read(served.client, items), 0);
    EXPECT_EQ(items[3].result, simtest::item_not_available);
    EXPECT_EQ(items[4].result, simtest::item_not_available);
    for (int i : {0, 1, 2, 5}) EXPECT_EQ(items[i].result, 0) << "item " << i + 1;
    EXPECT_EQ(items[5].first(2), (Bytes{0x03, 0x04}));
}

TEST(PlcSimulator, BusyAddressIsRefusedWithTheReasonAndFreedByStop) {
    const std::string address = loopback::address(loopback::simulator, 5);
    sim::PlcSimulator first(memory_of({"EB0=11"}));
    sim::PlcSimulator second(memory_of({"EB0=22"}));
    ASSERT_TRUE(first.start(address).ok());

    const sim::StartResult refused = second.start(address);
    EXPECT_NE(refused.code, 0);
    EXPECT_NE(refused.text.find("Address already in use"), std::string::npos) << refused.text;
    EXPECT_FALSE(second.running());

    first.stop();
    const sim::StartResult started = second.start(address);
    ASSERT_TRUE(started.ok()) << started.text;
    Client client;
    ASSERT_EQ(client.connect(address), 0);
    Item item{S7AreaPE, 0, 0, 1};
    ASSERT_EQ(simtest::read_one(client, item), 0);
    EXPECT_EQ(item.first(1), Bytes{0x22});
}

TEST(PlcSimulator, BadAddressesAndOversizedAreasAreRefusedNotPassedOn) {
    sim::PlcSimulator simulator;
    for (const char* address : {"", "localhost", "127.0.0.1234567890123", "127.0.0.256"}) {
        const sim::StartResult result = simulator.start(address);
        EXPECT_FALSE(result.ok()) << address;
        EXPECT_NE(result.text.find("not an IPv4 address"), std::string::npos) << result.text;
    }
    sim::Memory memory;
    memory.data_blocks[5] = Bytes(65536);
    sim::PlcSimulator oversized(std::move(memory));
    const sim::StartResult result = oversized.start(loopback::address(loopback::simulator, 9));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.text.find("DB5 of 65536 bytes"), std::string::npos) << result.text;
    EXPECT_FALSE(oversized.running());
}

TEST(PlcSimulator, GrantedPduRefusesAReadWhoseReplyWouldNotFitAsAWhole) {
    const std::string address = loopback::address(loopback::simulator_pdu, 0);
    sim::PlcSimulator simulator(memory_of({"EB0=01 02 03 04", "DB10.SIZE=64"}));
    simulator.set_pdu_size(240);
    ASSERT_TRUE(simulator.start(address).ok());
    Client client;
    ASSERT_EQ(client.connect(address), 0);
    int requested = 0, negotiated = 0;
    ASSERT_EQ(Cli_GetPduLength(client.handle(), requested, negotiated), 0);
    EXPECT_EQ(requested, 480);
    EXPECT_EQ(negotiated, 240);

    // 42 bytes and 8 per word: 24 words make 234 bytes, 25 make 242.
    auto fits = simtest::sensor_items(0, 48, 10);
    ASSERT_EQ(simtest::read(client, fits), 0);
    for (const Item& item : fits) EXPECT_EQ(item.result, 0) << "area " << item.area;
    EXPECT_EQ(fits[0].first(4), (Bytes{0x01, 0x02, 0x03, 0x04}));

    auto too_large = simtest::sensor_items(0, 50, 10);
    EXPECT_EQ(simtest::read(client, too_large), simtest::size_over_pdu);
    for (const Item& item : too_large) EXPECT_EQ(item.first(4), untouched(4)) << "area " << item.area;
    // An odd amount is padded but for the last item's: 14 + 2 * (4 + 98) + 4 + 18 is the PDU.
    std::vector<Item> odd{{S7AreaPE, 0, 0, 97}, {S7AreaMK, 0, 0, 97}, {S7AreaDB, 10, 0, 18}};
    EXPECT_EQ(simtest::read(client, odd), 0);
    odd.back().amount = 19;
    EXPECT_EQ(simtest::read(client, odd), simtest::size_over_pdu);
}

}  // namespace
