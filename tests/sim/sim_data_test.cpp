#include "sim/sim_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes of one area; for a data block empty when it does not exist.
Bytes area_bytes(const sim::Memory& memory, const std::string& area, int data_block = 0) {
    if (area == "inputs") return memory.inputs;
    if (area == "outputs") return memory.outputs;
    if (area == "merkers") return memory.merkers;
    if (area == "timers") return memory.timers;
    if (area == "counters") return memory.counters;
    const auto found = memory.data_blocks.find(data_block);
    return found == memory.data_blocks.end() ? Bytes{} : found->second;
}

struct GoodCase {
    const char* assignment;
    const char* area;
    int data_block;
    std::size_t offset;
    Bytes bytes;
    std::size_t area_size;
};

TEST(SimData, AssignmentsPutTheirBytesAtTheirAddress) {
    const GoodCase cases[] = {
        {"EB4=01 2C 01 23", "inputs", 0, 4, {0x01, 0x2C, 0x01, 0x23}, 1024},
        {"EB4=012C0123", "inputs", 0, 4, {0x01, 0x2C, 0x01, 0x23}, 1024},
        {"eb4 = 01 2c\t0123 ", "inputs", 0, 4, {0x01, 0x2C, 0x01, 0x23}, 1024},
        {"EB1022=FF FE", "inputs", 0, 1022, {0xFF, 0xFE}, 1024},
        {"EB0004=7F", "inputs", 0, 4, {0x7F}, 1024},
        {"AB0=00 07", "outputs", 0, 0, {0x00, 0x07}, 1024},
        {"MB8=12 34", "merkers", 0, 8, {0x12, 0x34}, 1024},
        {"T0=00 10", "timers", 0, 0, {0x00, 0x10}, 512},
        {"T3=01 02 03 04", "timers", 0, 6, {0x01, 0x02, 0x03, 0x04}, 512},
        {"T255=AA BB", "timers", 0, 510, {0xAA, 0xBB}, 512},
        {"Z1=00 05", "counters", 0, 2, {0x00, 0x05}, 512},
        {"DB10.DBB0=00 2A", "db", 10, 0, {0x00, 0x2A}, 2},
        {"DB10.DBB6=02 50", "db", 10, 6, {0x02, 0x50}, 8},
        {"db7.dbb65533=01 02", "db", 7, 65533, {0x01, 0x02}, 65535},
        {"DB65535.DBB0=01", "db", 65535, 0, {0x01}, 1},
        {"DB3.SIZE=64", "db", 3, 0, {0x00}, 64},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.assignment);
        sim::Memory memory;
        ASSERT_EQ(sim::apply_assignment(memory, c.assignment), "");
        const Bytes area = area_bytes(memory, c.area, c.data_block);
        ASSERT_EQ(area.size(), c.area_size);
        EXPECT_EQ(Bytes(area.begin() + static_cast<std::ptrdiff_t>(c.offset),
                        area.begin() + static_cast<std::ptrdiff_t>(c.offset + c.bytes.size())),
                  c.bytes);
        // Everything else stays zero.
        Bytes expected(c.area_size);
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(area, expected);
    }
}

struct BadCase {
    const char* assignment;
    const char* reason;  // part of the error text
};

TEST(SimData, MalformedAssignmentsAreRejectedWithTheReasonAndChangeNothing) {
    const BadCase cases[] = {
        {"EB4 01 2C", "expected NAME=BYTES"},
        {"=01", "no name"},
        {"EB4=", "no bytes"},
        {"EB4=   ", "no bytes"},
        {"EB4=012", "odd number of hex digits"},
        {"EB4=01 2", "\"2\" has an odd number"},
        {"EB4=0G", "\"0G\" is not hex digits"},
        {"EB4=0x01", "not hex digits"},
        {"EB4=-1", "not hex digits"},
        {"EB=01", "unknown name \"EB\""},
        {"EB-1=01", "unknown name"},
        {"EB4.0=01", "unknown name"},
        {"XB4=01", "unknown name \"XB4\""},
        {"EW4=01 2C", "unknown name"},
        {"EB1024=01", "1 byte(s) from byte 1024 run past the 1024 bytes of the inputs"},
        {"EB1023=01 02", "2 byte(s) from byte 1023 run past the 1024 bytes of the inputs"},
        {"AB99999999999999999999=01", "from a huge address run past the 1024 bytes of the outputs"},
        {"MB18446744073709551615=01", "run past the 1024 bytes of the merkers"},
        {"T256=00 01", "run past the 512 bytes of the timers"},
        {"T255=00 01 02", "run past the 512 bytes of the timers"},
        {"Z9223372036854775808=01", "run past the 512 bytes of the counters"},
        {"DB0.DBB0=01", "data-block numbers run from 1 to 65535"},
        {"DB65536.DBB0=01", "data-block numbers run from 1 to 65535"},
        {"DB.DBB0=01", "no data-block number"},
        {"DB10=01", "unknown name"},
        {"DB10.DBW0=01", "unknown name"},
        {"DB10.DBB=01", "unknown name"},
        {"DB10.DBB65535=01", "run past the 65535 bytes a data block can hold"},
        {"DB10.DBB99999999999999999999=01", "from a huge address run past the 65535 bytes"},
        {"DB10.SIZE=0", "size is a decimal number from 1 to 65535"},
        {"DB10.SIZE=65536", "size is a decimal number from 1 to 65535"},
        {"DB10.SIZE=1A", "size is a decimal number"},
        {"DB10.SIZEX=4", "unknown name"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.assignment);
        sim::Memory memory;
        const std::string error = sim::apply_assignment(memory, c.assignment);
        // The error quotes the assignment without its surrounding blanks.
        std::string quoted(c.assignment);
        quoted.erase(quoted.find_last_not_of(' ') + 1);
        EXPECT_EQ(error.rfind("\"" + quoted + "\": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(memory.data_blocks.empty());
        EXPECT_EQ(memory.inputs, Bytes(1024));
        EXPECT_EQ(memory.outputs, Bytes(1024));
        EXPECT_EQ(memory.merkers, Bytes(1024));
        EXPECT_EQ(memory.timers, Bytes(512));
        EXPECT_EQ(memory.counters, Bytes(512));
    }
}

TEST(SimData, DataBlockGrowsToItsAssignmentsAndSizeIsAMinimum) {
    sim::Memory memory;
    ASSERT_EQ(sim::apply_assignment(memory, "DB10.DBB2=AA"), "");
    ASSERT_EQ(sim::apply_assignment(memory, "DB10.SIZE=2"), "");  // smaller than needed: no shrinking
    EXPECT_EQ(memory.data_blocks.at(10), (Bytes{0x00, 0x00, 0xAA}));
    ASSERT_EQ(sim::apply_assignment(memory, "DB10.SIZE=5"), "");
    ASSERT_EQ(sim::apply_assignment(memory, "DB10.DBB0=01"), "");
    EXPECT_EQ(memory.data_blocks.at(10), (Bytes{0x01, 0x00, 0xAA, 0x00, 0x00}));
    EXPECT_EQ(memory.data_blocks.size(), 1u);
}

TEST(SimData, LaterAssignmentsOverwriteEarlierOnes) {
    sim::Memory memory;
    ASSERT_EQ(sim::apply_assignment(memory, "EB0=01 02 03"), "");
    ASSERT_EQ(sim::apply_assignment(memory, "EB1=FF"), "");
    EXPECT_EQ(Bytes(memory.inputs.begin(), memory.inputs.begin() + 4), (Bytes{0x01, 0xFF, 0x03, 0x00}));
}

TEST(SimData, DataBlockCountIsLimitedToWhatTheServerKeeps) {
    sim::Memory memory;
    for (std::size_t n = 1; n <= sim::max_data_blocks; ++n)
        ASSERT_EQ(sim::apply_assignment(memory, "DB" + std::to_string(n) + ".DBB0=01"), "");
    const std::string error = sim::apply_assignment(memory, "DB4000.DBB0=01");
    EXPECT_NE(error.find("more than 2048 data blocks"), std::string::npos) << error;
    // A block that exists already can still be written.
    EXPECT_EQ(sim::apply_assignment(memory, "DB1.DBB1=02"), "");
}

TEST(SimData, DataFileSkipsCommentsAndBlankLinesAndTakesCrLf) {
    std::istringstream file(
        "# demo controller\r\n"
        "\r\n"
        "EB0=01 2C   # pressure\r\n"
        "   \t\r\n"
        "DB10.DBB0=00 2A\n"
        "MB0=12#no blank before the comment\n");
    sim::Memory memory;
    ASSERT_EQ(sim::apply_data(memory, file, "demo.dat"), "");
    EXPECT_EQ(memory.inputs[0], 0x01);
    EXPECT_EQ(memory.inputs[1], 0x2C);
    EXPECT_EQ(memory.merkers[0], 0x12);
    EXPECT_EQ(memory.data_blocks.at(10), (Bytes{0x00, 0x2A}));
}

TEST(SimData, DataFileErrorNamesFileAndLineAndStopsThere) {
    std::istringstream file(
        "EB0=01\n"
        "# fine\n"
        "EB1=0Z\n"
        "EB2=03\n");
    sim::Memory memory;
    EXPECT_EQ(sim::apply_data(memory, file, "plant.dat"), "plant.dat:3: \"EB1=0Z\": \"0Z\" is not hex digits");
    EXPECT_EQ(memory.inputs[0], 0x01);
    EXPECT_EQ(memory.inputs[2], 0x00);
}

TEST(SimData, ExampleDataFileLoads) {
    std::ifstream file(BRIMTOQUEL_SIM_EXAMPLE, std::ios::binary);
    ASSERT_TRUE(file) << BRIMTOQUEL_SIM_EXAMPLE;
    sim::Memory memory;
    ASSERT_EQ(sim::apply_data(memory, file, "simulator.dat"), "");
    EXPECT_EQ(Bytes(memory.inputs.begin(), memory.inputs.begin() + 8),
              (Bytes{0x01, 0x2C, 0x01, 0x23, 0xFF, 0xFE, 0x00, 0x07}));
    ASSERT_EQ(memory.data_blocks.count(10), 1u);
    EXPECT_EQ(memory.data_blocks.at(10), (Bytes{0x00, 0x2A, 0x02, 0x50}));
    ASSERT_EQ(memory.data_blocks.count(30), 1u);
    EXPECT_EQ(memory.data_blocks.at(30), (Bytes{0x40, 0xFE, 0x24, 0x0C, 0x9F, 0xBE, 0x76, 0xC9}));
}

TEST(SimOptions, DefaultsAndEveryOption) {
    sim::Options defaults;
    ASSERT_EQ(sim::parse_options({}, defaults), "");
    EXPECT_EQ(defaults.address, "127.0.0.1");
    EXPECT_FALSE(defaults.seconds.has_value());
    EXPECT_TRUE(defaults.timers);
    EXPECT_TRUE(defaults.counters);
    EXPECT_FALSE(defaults.stopped);
    EXPECT_FALSE(defaults.help);
    EXPECT_FALSE(defaults.version);

    sim::Options options;
    ASSERT_EQ(sim::parse_options({"--address", "127.0.0.5", "EB0=01", "--data", "a.dat", "--seconds=0", "--no-timers",
                                  "--data=b.dat", "DB1.DBB0=02 03", "--no-counters", "--stop", "-h", "-V"},
                                 options),
              "");
    EXPECT_EQ(options.address, "127.0.0.5");
    EXPECT_EQ(options.data_files, (std::vector<std::string>{"a.dat", "b.dat"}));
    EXPECT_EQ(options.assignments, (std::vector<std::string>{"EB0=01", "DB1.DBB0=02 03"}));
    EXPECT_EQ(options.seconds, 0u);
    EXPECT_FALSE(options.timers);
    EXPECT_FALSE(options.counters);
    EXPECT_TRUE(options.stopped);
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.version);
}

TEST(SimOptions, BadOptionsAreRejectedWithTheReason) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--address"}, "--address needs a value"},
        {{"--data"}, "--data needs a value"},
        {{"--data="}, "--data needs a file name"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "--seconds \"-1\": not a whole number from 0 to 1000000000"},
        {{"--seconds", "1000000001"}, "not a whole number"},
        {{"--seconds", "99999999999999999999999"}, "not a whole number"},
        {{"--seconds", "5s"}, "not a whole number"},
        {{"--address", "localhost"}, "--address \"localhost\": not an IPv4 address"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--version=1"}, "--version takes no value"},
        {{"--no-timers=1"}, "--no-timers takes no value"},
        {{"--port", "1102"}, "unknown option \"--port\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"EB0"}, "\"EB0\" is neither an option nor an assignment"},
    };
    for (const auto& [args, reason] : cases) {
        SCOPED_TRACE(args.front());
        sim::Options options;
        const std::string error = sim::parse_options(args, options);
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST(SimOptions, OnlyPlainDottedQuadsAreAddresses) {
    for (const char* good : {"127.0.0.1", "0.0.0.0", "10.1.2.3", "255.255.255.254", "127.0.0.200"})
        EXPECT_TRUE(sim::is_ipv4_address(good)) << good;
    // Leading zeros would be octal to inet_addr; long texts would overrun Snap7's 16-character copy.
    for (const char* bad : {"", "127.0.0", "127.0.0.1.", "127.0.0.256", "127.0.0.01", "127.1", "1.2.3.4.5",
                            " 127.0.0.1", "127.0.0.1 ", "127.0.0.1:102", "127.0.0.1234567890", "::1", "a.b.c.d"})
        EXPECT_FALSE(sim::is_ipv4_address(bad)) << bad;
}

TEST(SimOptions, PduTakesTheSizesOfS7Controllers) {
    for (const auto& [arg, pdu] : {std::pair{"240", 240}, std::pair{"480", 480}, std::pair{"960", 960}}) {
        sim::Options options;
        ASSERT_EQ(sim::parse_options({"--pdu", arg}, options), "") << arg;
        EXPECT_EQ(options.pdu, pdu);
    }
    sim::Options defaults;
    ASSERT_EQ(sim::parse_options({}, defaults), "");
    EXPECT_FALSE(defaults.pdu.has_value());
    for (const char* bad : {"239", "961", "0", "-240", "240 ", "x"}) {
        sim::Options options;
        EXPECT_EQ(sim::parse_options({"--pdu", bad}, options),
                  "--pdu \"" + std::string(bad) + "\": not a whole number from 240 to 960");
    }
    sim::Options options;
    EXPECT_EQ(sim::parse_options({"--pdu"}, options), "--pdu needs a value");
}

}  // namespace
