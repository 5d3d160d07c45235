// brimtoquel-sim as scripts use it: wait for its line, read, stop it; and its
// refusals with exit code 2.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/plc_simulator.h"
#include "sim_client.h"
#include "support/process.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using simtest::Client;
using simtest::Item;

// brimtoquel-sim started with the given arguments.
class Program : public Process {
public:
    explicit Program(const std::vector<std::string>& args) : Process(BRIMTOQUEL_SIM_PROGRAM, args) {}
};

class TempFile {
public:
    TempFile(const std::string& name, const std::string& content)
        : path_(std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)) {
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

TEST(SimProgram, ServesDataFileAndArgumentsUntilSignalled) {
    const std::string address = "127.0.0.206";
    const TempFile data("plant.dat", "# plant\nEB0=01 2C 01 23\nDB10.DBB0=00 2A\n");
    for (int stop_signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(stop_signal);
        Program program({"--address", address, "--data", data.path(), "EB2=FF FE"});
        ASSERT_EQ(program.first_line(), "brimtoquel-sim: listening on 127.0.0.206:102");

        Client client;
        ASSERT_EQ(client.connect(address), 0);
        auto items = simtest::sensor_items(0, 4, 10);
        ASSERT_EQ(simtest::read(client, items), 0);
        EXPECT_EQ(items[0].result, 0);
        EXPECT_EQ(items[0].first(4), (Bytes{0x01, 0x2C, 0xFF, 0xFE}));  // the argument wins over the file
        EXPECT_EQ(items[5].result, simtest::address_out_of_range);      // DB10 holds two bytes
        Item db_word{S7AreaDB, 10, 0, 2};
        ASSERT_EQ(simtest::read_one(client, db_word), 0);
        EXPECT_EQ(db_word.first(2), (Bytes{0x00, 0x2A}));
        int status = 0;
        ASSERT_EQ(Cli_GetPlcStatus(client.handle(), status), 0);
        EXPECT_EQ(status, 0x08);  // RUN unless --stop

        program.signal(stop_signal);
        const ProcessResult finished = program.wait();
        EXPECT_EQ(finished.exit_code, 0) << finished.err;
        EXPECT_EQ(finished.out, "brimtoquel-sim: listening on 127.0.0.206:102\n");
        EXPECT_EQ(finished.err, "");
    }
}

TEST(SimProgram, PduAndStopOptionsAreWhatEveryClientGets) {
    const std::string address = "127.0.0.121";
    Program program({"--address", address, "--pdu", "240", "--stop", "EB0=01 02"});
    ASSERT_EQ(program.first_line(), "brimtoquel-sim: listening on 127.0.0.121:102");
    Client client;
    ASSERT_EQ(client.connect(address), 0);
    int requested = 0, negotiated = 0;
    ASSERT_EQ(Cli_GetPduLength(client.handle(), requested, negotiated), 0);
    EXPECT_EQ(negotiated, 240);
    auto too_large = simtest::sensor_items(0, 64, 0);
    EXPECT_EQ(simtest::read(client, too_large), simtest::size_over_pdu);
    int status = 0;
    ASSERT_EQ(Cli_GetPlcStatus(client.handle(), status), 0);
    EXPECT_EQ(status, 0x04);  // STOP
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait().exit_code, 0);
}

TEST(SimProgram, EndsItselfAtTheTimeLimit) {
    Program program({"--address", "127.0.0.207", "--seconds", "0"});
    const ProcessResult finished = program.wait();
    EXPECT_EQ(finished.exit_code, 0) << finished.err;
    EXPECT_EQ(finished.out, "brimtoquel-sim: listening on 127.0.0.207:102\n");
}

TEST(SimProgram, AddressInUseIsAnErrorNamingAddressAndReason) {
    sim::PlcSimulator holder;
    ASSERT_TRUE(holder.start("127.0.0.208").ok());
    Program program({"--address", "127.0.0.208", "--seconds", "0"});
    const ProcessResult finished = program.wait();
    EXPECT_EQ(finished.exit_code, 2);
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(finished.err, "brimtoquel-sim: cannot listen on 127.0.0.208:102: TCP : Address already in use\n");
}

TEST(SimProgram, BadInputEndsWithCode2BeforeListening) {
    const TempFile bad("bad.dat", "EB0=01\nDB10.DBB0=00 2A 0\n");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"EB4=0G"}, "brimtoquel-sim: \"EB4=0G\": \"0G\" is not hex digits\n"},
        {{"EB1024=01"},
         "brimtoquel-sim: \"EB1024=01\": 1 byte(s) from byte 1024 run past the 1024 bytes of the inputs\n"},
        {{"--data", bad.path()},
         "brimtoquel-sim: " + bad.path() + ":2: \"DB10.DBB0=00 2A 0\": \"0\" has an odd number of hex digits\n"},
        {{"--data", "/nonexistent/plant.dat"},
         "brimtoquel-sim: cannot read data file \"/nonexistent/plant.dat\": No such file or directory\n"},
        {{"--seconds", "soon"},
         "brimtoquel-sim: --seconds \"soon\": not a whole number from 0 to 1000000000 (see --help)\n"},
        {{"--address", "127.0.0.300"},
         "brimtoquel-sim: --address \"127.0.0.300\": not an IPv4 address such as 127.0.0.1 (see --help)\n"},
        {{"--verbose"}, "brimtoquel-sim: unknown option \"--verbose\" (see --help)\n"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.front());
        std::vector<std::string> all{"--address", "127.0.0.209", "--seconds", "0"};
        all.insert(all.end(), args.begin(), args.end());
        Program program(all);
        const ProcessResult finished = program.wait();
        EXPECT_EQ(finished.exit_code, 2);
        EXPECT_EQ(finished.out, "");
        EXPECT_EQ(finished.err, message);
    }
}

TEST(SimProgram, HelpGoesToStandardOutput) {
    Program program({"--help"});
    const ProcessResult finished = program.wait();
    EXPECT_EQ(finished.exit_code, 0);
    EXPECT_EQ(finished.out.rfind("usage: brimtoquel-sim [OPTION...] [ASSIGNMENT...]\n"
                                 "       brimtoquel-sim --help | --version\n",
                                 0),
              0u)
        << finished.out;
    EXPECT_EQ(finished.err, "");
}

// As the sensors answer them: exit code 0, nothing served; the help wins when
// both are asked, and neither needs the address or the data to be good.
TEST(SimProgram, HelpAndVersionAnswerBeforeAnythingIsServed) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--version"}, "brimtoquel-sim 3.3 (18.01.24)\n"},
        {{"-V"}, "brimtoquel-sim 3.3 (18.01.24)\n"},
        {{"--data", "/nonexistent/plant.dat", "-V"}, "brimtoquel-sim 3.3 (18.01.24)\n"},
        {{"-h"}, "usage: brimtoquel-sim "},
        {{"--version", "--help"}, "usage: brimtoquel-sim "},
    };
    for (const auto& [args, begins] : cases) {
        SCOPED_TRACE(args.back());
        Program program(args);
        const ProcessResult finished = program.wait();
        EXPECT_EQ(finished.exit_code, 0);
        EXPECT_EQ(finished.out.rfind(begins, 0), 0u) << finished.out;
        EXPECT_EQ(finished.err, "");
    }
}

}  // namespace
