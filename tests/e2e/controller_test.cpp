// Whole sensor runs against Snap7's own server on a loopback address of each
// test's own.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <regex>
#include <thread>

#include "e2e/programs.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"
#include "support/trace_capture.h"

namespace {

using Lines = std::vector<std::string>;

// A controller that is not up at the first attempt but is at the retry,
// whenever each comes: on the controller's address it hangs up on the first
// connection at once and relays every later one to the simulator at
// `target`.
class FailsFirstConnection {
public:
    FailsFirstConnection(const std::string& address, const std::string& target) : target_(target) {
        listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in at = address_of(address);
        if (pipe(stop_) != 0 || bind(listen_fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
            listen(listen_fd_, 4) != 0) {
            error_ = "cannot listen on " + address + ":102: " + std::strerror(errno);
            return;
        }
        thread_ = std::thread([this] { serve(); });
    }
    ~FailsFirstConnection() {
        if (thread_.joinable()) {
            [[maybe_unused]] const ssize_t written = write(stop_[1], "x", 1);
            thread_.join();
        }
        for (int fd : {listen_fd_, stop_[0], stop_[1]})
            if (fd >= 0) close(fd);
    }
    FailsFirstConnection(const FailsFirstConnection&) = delete;
    FailsFirstConnection& operator=(const FailsFirstConnection&) = delete;

    const std::string& error() const { return error_; }
    int connections() const { return connections_; }

private:
    static sockaddr_in address_of(const std::string& address) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(102);
        inet_pton(AF_INET, address.c_str(), &at.sin_addr);
        return at;
    }

    // Waits until fd is readable; false when the test ends first.
    bool readable(int fd) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        while (poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        return !(fds[1].revents & POLLIN);
    }

    void serve() {
        while (readable(listen_fd_)) {
            const int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (++connections_ == 1) {
                const linger reset{1, 0};  // a reset, not an orderly close
                setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            } else {
                relay(client);
            }
            close(client);
        }
    }

    void relay(int client) {
        const int upstream = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in at = address_of(target_);
        if (connect(upstream, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) {
            for (;;) {
                pollfd fds[3] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}, {stop_[0], POLLIN, 0}};
                if (poll(fds, 3, -1) < 0 && errno == EINTR) continue;
                if (fds[2].revents & POLLIN) break;
                const int from = (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ? client : upstream;
                const int to = from == client ? upstream : client;
                char buffer[4096];
                const ssize_t n = read(from, buffer, sizeof buffer);
                if (n <= 0 || write(to, buffer, static_cast<std::size_t>(n)) != n) break;
            }
        }
        close(upstream);
    }

    std::string target_;
    std::string error_;
    int listen_fd_ = -1;
    int stop_[2] = {-1, -1};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

const char* const example_bytes = "EB4=01 2C 01 23 FF FE";
const std::string example_words =
    "* EW4: Pressure;bar\r\n* EW6: Level;Bcd\r\n* EW8: Setpoint\r\n* DB10.DBW0: Flow;l/min\r\n";

bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Controller, WorkedExampleInEveryFlavour) {
    const std::string address = loopback::address(loopback::controller, 0);
    ServedSimulator served(address, memory_of({example_bytes}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, example_words));
    const std::string expected[] = {
        "\r\n<Prtg>\r\n"
        "\r\n<Result><Channel>EW4: Pressure</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>bar</CustomUnit>\r\n"
        "<Value>300</Value></Result>\r\n"
        "\r\n<Result><Channel>EW6: Level</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Bcd</CustomUnit>\r\n"
        "<Value>123</Value></Result>\r\n"
        "\r\n<Result><Channel>EW8: Setpoint</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Int</CustomUnit>\r\n"
        "<Value>-2</Value></Result>\r\n"
        "\r\n<Text>(SPS) Boiler house: Word-Values for Input</Text>\r\n\r\n</Prtg>\r\n\r\n",
        "Message.EW4: Pressure: EW4: Pressure (bar)\r\nStatistic.EW4: Pressure: 300\r\n\r\n"
        "Message.EW6: Level: EW6: Level (Bcd)\r\nStatistic.EW6: Level: 123\r\n\r\n"
        "Message.EW8: Setpoint: EW8: Setpoint (Int)\r\nStatistic.EW8: Setpoint: -2\r\n\r\n"
        "# (SPS) Boiler house: Word-Values for Input\r\n\r\n",
        "ConText.EW4__Pressure 300, <EW4: Pressure (bar)>\r\n"
        "ConText.EW6__Level 123, <EW6: Level (Bcd)>\r\n"
        "ConText.EW8__Setpoint -2, <EW8: Setpoint (Int)>\r\n"
        "# (SPS) Boiler house: Word-Values for Input\r\n\r\n",
    };
    expect_every_program(dir, {"Plc1.txt", "Input,Strt=4,No=3"}, expected);
}

TEST(Controller, TracedRunLogsEveryStep) {
    const std::string address = loopback::address(loopback::controller, 1);
    ServedSimulator served(address, memory_of({example_bytes}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, "SPS-Type...: S7 - 300\r\n" + example_words));
    const ProcessResult r = run_in(dir, xml_program, {"Plc1.txt", "Input,Strt=4,No=3", "Profiler.Prf", "#hall"});
    EXPECT_EQ(r.exit_code, 0);
    Lines lines = trace_messages(dir.read("Profiler.Trc"));
    // The controller clock is the host's: only its shape is known.
    ASSERT_GT(lines.size(), 9u);
    EXPECT_TRUE(std::regex_match(lines[9], std::regex(R"(PDU Date/Time: \d\d\.\d\d\.\d\d \d\d:\d\d)"))) << lines[9];
    lines[9] = "PDU Date/Time: <clock>";
    EXPECT_EQ(lines,
              (Lines{"QEL Brimtoquel Ver 3.3 / 18.01.24", "QEL Params: Plc1.txt Input,Strt=4,No=3 Profiler.Prf",
                     "QEL IP=" + address + ",SPS=S7-300", "SPS Starting Connection...", "SPS Connection-Type: PG",
                     "SPS Unit Connection: OK", "SPS Connected: " + address + " Rack=0, Slot=2", "PDU Requested = 480",
                     "PDU Negotiated = 480", "PDU Date/Time: <clock>", "VAR xPrx=Input,Strt=4,No=3 ",
                     "VAR xFrm=4,xCnt=6,xTyp=Input", "SPS Multiread Vars: OK", "DMP Input-Bytes...",
                     "DMP 01 2C 01 23 FF FE  .. .. .. .. .. .. .. ..", "SPS Ending Connection..."}));
    // Every line of the file is "hh:mm:ss " and its message.
    const std::string file = dir.read("Profiler.Trc");
    EXPECT_TRUE(std::regex_match(file, std::regex(R"((\d\d:\d\d:\d\d [^\r\n]*\r\n)+)")));
}

TEST(Controller, DataBlockWordShowsNameWithoutSuffix) {
    const std::string address = loopback::address(loopback::controller, 2);
    ServedSimulator served(address, memory_of({"DB10.DBB0=00 2A"}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, example_words));
    const ProcessResult r = run_in(dir, context_program, {"Plc1.txt", "DBase=10,Strt=0,No=1"});
    EXPECT_EQ(r.out,
              "ConText.DB10.DBW0__Flow 42, <DB10.DBW0: Flow (Int)>\r\n"
              "# (SPS) Boiler house: Word-Values for DBase=10\r\n\r\n");
}

TEST(Controller, OverviewShowsOneWordOfEachArea) {
    const std::string address = loopback::address(loopback::controller, 3);
    ServedSimulator served(address, memory_of({"EB6=00 01", "AB6=00 02", "MB6=80 00"}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, "* EW6: In\r\n* AW6: Out\r\n* MW6: Flag;;Bcd\r\n"));
    const ProcessResult r = run_in(dir, statistic_program, {"Plc1.txt", "OverView,Group=6", "Profiler.Prf"});
    EXPECT_EQ(r.out,
              "Message.EW6: In: EW6: In (Int)\r\nStatistic.EW6: In: 1\r\n\r\n"
              "Message.AW6: Out: AW6: Out (Int)\r\nStatistic.AW6: Out: 2\r\n\r\n"
              "Message.MW6: Flag: MW6: Flag (#)\r\nStatistic.MW6: Flag: 8000\r\n\r\n"
              "# (SPS) Boiler house: SPS-Words for OverView\r\n\r\n");
    const Lines lines = trace_messages(dir.read("Profiler.Trc"));
    EXPECT_TRUE(has(lines, "VAR xFrm=6,xCnt=2,xTyp=OverView"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("DMP 00", 0) == 0; }),
              2);
}

TEST(Controller, MerkerReadIsLimitedToFourWordsWithWarning) {
    const std::string address = loopback::address(loopback::controller, 4);
    ServedSimulator served(address, memory_of({"MB0=00 01 00 02 00 03 00 04 00 05"}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address));
    const ProcessResult r = run_in(dir, context_program, {"Plc1.txt", "Merkers,Strt=0,No=10", "Profiler.Prf"});
    EXPECT_EQ(r.out,
              "ConText.MW0__ 1, <MW0:  (Int)>\r\nConText.MW2__ 2, <MW2:  (Int)>\r\n"
              "ConText.MW4__ 3, <MW4:  (Int)>\r\nConText.MW6__ 4, <MW6:  (Int)>\r\n"
              "# (SPS) Boiler house: Word-Values for Merker\r\n\r\n");
    const Lines lines = trace_messages(dir.read("Profiler.Trc"));
    EXPECT_TRUE(has(lines, "Wrn Maximal 8 Bytes for Merkers supported !"));
    EXPECT_TRUE(has(lines, "VAR xFrm=0,xCnt=8,xTyp=Merker"));
}

TEST(Controller, ItemTheControllerDoesNotHaveIsAnErrorInTheDocument) {
    struct Case {
        const char* selection;
        const char* header;
        const char* error;
    } cases[] = {
        {"DBase=11,Strt=0,No=2", "DMP DBase-Bytes...",
         "Multiread Vars: SPS CPU : Item not available - DB 11 does not exist in the controller: check DBase= and the "
         "profile"},
        {"DBase=10,Strt=0,No=2", "DMP DBase-Bytes...",
         "Multiread Vars: SPS CPU : Address out of range - DB10.DBW0 to DBW2 lie outside DB 10, or DB 10 has optimized "
         "block access (switch it off in the block's properties and download)"},  // past its end
        {"Input,Strt=1023,No=2", "DMP Input-Bytes...",
         "Multiread Vars: SPS CPU : Address out of range - EW1023 to EW1025 (input bytes 1023 to 1026) lie outside the "
         "controller's inputs: choose Strt= and No= within them"},
        // Beyond what a request can address: not sent wrapped to address 0.
        {"Input,Strt=2097152,No=1", "DMP Input-Bytes...",
         "Multiread Vars: SPS CPU : Address out of range - EW2097152 lies beyond the addresses a read can ask for: "
         "check Strt= and No="},
        {"Input,Strt=-2097148,No=1", "DMP Input-Bytes...",
         "Multiread Vars: SPS CPU : Address out of range - EW-2097148 lies beyond the addresses a read can ask for: "
         "check Strt= and No="},
        // Not a block number: never asked for.
        {"DBase=65546,Strt=0,No=1", "DMP DBase-Bytes...",
         "Multiread Vars: SPS CPU : Address out of range - DB 65546 is no block number a read can ask for: check "
         "DBase="},
    };
    const std::string address = loopback::address(loopback::controller, 5);
    ServedSimulator served(address, memory_of({"EB0=12 34 56 78", "DB10.DBB0=00 2A"}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address));
    for (const Case& c : cases) {
        const ProcessResult r = run_in(dir, context_program, {"Plc1.txt", c.selection, "Profiler.Prf"});
        EXPECT_EQ(r.out, "# Error: " + std::string(c.error) + "\r\n\r\n") << c.selection;
        const Lines lines = trace_messages(dir.read("Profiler.Trc"));
        ASSERT_GE(lines.size(), 4u);
        const std::string error = c.error;
        const std::string traced_error = "SPS Multiread Vars --> " + error.substr(error.find(": ") + 2);
        EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
                  (Lines{c.header, "DMP No Data...", traced_error, "SPS Ending Connection..."}))
            << c.selection;
    }
}

TEST(Controller, ZeroWordsReadNothingAndSayWhy) {
    const std::string address = loopback::address(loopback::controller, 6);
    ServedSimulator served(address, memory_of({"EB0=12 34"}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address));
    for (const char* selection : {"Input,No=0", "Input,No=-3", "Input"}) {
        const ProcessResult r = run_in(dir, xml_program, {"Plc1.txt", selection});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out.find("<Result>"), std::string::npos) << selection;
        EXPECT_EQ(
            r.out.rfind(
                "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>Error 1010: Selection '" + std::string(selection) + "' ", 0),
            0u)
            << r.out;
        EXPECT_NE(r.out.find("</Prtg>"), std::string::npos) << selection;
    }
}

TEST(Controller, RefusedConnectionIsRetriedOnceAfterTwoSeconds) {
    // Nothing listens there.
    const std::string address = loopback::address(loopback::controller, 7);
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address));
    const ProcessResult r = run_in(dir, xml_program, {"Plc1.txt", "Input,No=1", "Profiler.Prf"});
    const std::string refused = "SPS TCP : Connection refused - nothing listens on TCP port 102 at " + address +
                                ": check that it is the controller's address";
    EXPECT_EQ(r.out, "\r\n<Prtg>\r\n<Error>1</Error>\r\n<Text>Unit Connection: " + refused +
                         "</Text>\r\n\r\n\r\n</Prtg>\r\n\r\n");
    EXPECT_EQ(r.err, "brimtoquel: Unit Connection: " + refused + "\r\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_GE(r.seconds, 2.0);
    const Lines lines = trace_messages(dir.read("Profiler.Trc"));
    EXPECT_EQ(Lines(lines.begin() + 4, lines.end()),
              (Lines{"SPS Connection-Type: PG", "SPS Connection failed - Retry", "SPS Unit Connection --> " + refused,
                     "SPS Ending Connection..."}));
}

TEST(Controller, ConnectionThatFailsIsRetriedAndTheRetryReachesTheController) {
    const std::string address = loopback::address(loopback::controller, 8);
    const std::string relayed = loopback::address(loopback::controller_relayed, 0);
    ServedSimulator served(relayed, memory_of({example_bytes}));
    FailsFirstConnection controller(address, relayed);
    ASSERT_EQ(controller.error(), "");
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, example_words));
    const ProcessResult r = run_in(dir, context_program, {"Plc1.txt", "Input,Strt=4,No=1", "Profiler.Prf"});
    EXPECT_EQ(r.out,
              "ConText.EW4__Pressure 300, <EW4: Pressure (bar)>\r\n"
              "# (SPS) Boiler house: Word-Values for Input\r\n\r\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_GE(r.seconds, 2.0);
    EXPECT_EQ(controller.connections(), 2);
    const Lines lines = trace_messages(dir.read("Profiler.Trc"));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(Lines(lines.begin() + 4, lines.begin() + 7),
              (Lines{"SPS Connection-Type: PG", "SPS Connection failed - Retry", "SPS Unit Connection: OK"}));
}

TEST(Controller, LogoIsReachedByTsapsWithoutClockRead) {
    const std::string address = loopback::address(loopback::controller, 9);
    ServedSimulator served(address, memory_of({"MB0=00 07"}));
    TempDir dir;
    dir.write("Logo.txt", "IP-Addr....: " + address +
                              "\r\nSPS-Rack...: 0\r\nSPS-Slot...: 0\r\nSPS-Type...: LOGO!\r\n"
                              "SPS-Local..: 02.00\r\nSPS-Remote.: 20.00\r\nDescription: Pump\r\n* MW0: Runs\r\n");
    const ProcessResult r = run_in(dir, context_program, {"Logo.txt", "Merker,Strt=0,No=1", "Profiler.Prf"});
    EXPECT_EQ(r.out, "ConText.MW0__Runs 7, <MW0: Runs (Int)>\r\n# (SPS) Pump: Word-Values for Merker\r\n\r\n");
    const Lines lines = trace_messages(dir.read("Profiler.Trc"));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(Lines(lines.begin() + 4, lines.begin() + 8),
              (Lines{"SPS Unit Connection: OK", "SPS Connected: " + address + ", LTsap=02.00, RTsap=20.00",
                     "PDU Requested = 480", "PDU Negotiated = 480"}));
    EXPECT_EQ(lines[8], "VAR xPrx=Merker,Strt=0,No=1 ");
}

TEST(Controller, ClosedStandardOutputIsAFailedWriteAndTheTraceHoldsNoDocument) {
    if (testing_windows_programs()) GTEST_SKIP() << "descriptor numbers are Linux's";
    const std::string address = loopback::address(loopback::controller_more, 0);
    ServedSimulator served(address, memory_of({example_bytes}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, example_words));
    const ProcessResult r = run_program(
        "/bin/sh",
        {"-c", std::string("exec '") + BRIMTOQUEL_XML_PROGRAM + "' Plc1.txt Input,Strt=4,No=3 Profiler.Prf >&-"},
        dir.path());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.rfind("brimtoquel: I/O error: ", 0), 0u) << r.err;
    const std::string trace = dir.read("Profiler.Trc");
    EXPECT_NE(trace.find("SPS Multiread Vars: OK"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("Prtg"), std::string::npos) << trace;
}

TEST(Controller, ProfileInTheProbesCodePageGivesUtf8OnlyInTheXmlDocument) {
    const std::string address = loopback::address(loopback::controller_more, 1);
    ServedSimulator served(address, memory_of({"EB4=00 15"}));
    TempDir dir;
    // Windows-1252, as Notepad on a probe saves it by default: 0xB0 is the
    // degree sign, 0xFC a u with umlaut; 0x01 is a control character.
    dir.write("Plc1.txt", controller_profile(address,
                                             "* EW4: K\xFChlung\x01;\xB0"
                                             "C\r\n"));
    const ProcessResult xml = run_in(dir, xml_program, {"Plc1.txt", "Input,Strt=4,No=1"});
    EXPECT_NE(xml.out.find("<Channel>EW4: K\xC3\xBChlung\xEF\xBF\xBD</Channel>\r\n<Unit>Custom</Unit>\r\n"
                           "<CustomUnit>\xC2\xB0"
                           "C</CustomUnit>"),
              std::string::npos)
        << xml.out;
    // The line formats carry the profile's bytes as they are.
    const ProcessResult context = run_in(dir, context_program, {"Plc1.txt", "Input,Strt=4,No=1"});
    EXPECT_EQ(context.out.substr(0, context.out.find("\r\n")),
              "ConText.EW4__K\xFChlung\x01 21, <EW4: K\xFChlung\x01 (\xB0"
              "C)>");
}

}  // namespace
