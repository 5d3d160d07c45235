// brimtoquel-sim as scripts use it: wait for its line, read, stop it; and its
// refusals with exit code 2.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/plc_simulator.h"
#include "sim_client.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using simtest::Client;
using simtest::Item;

// Only a guard against a hanging program, never a measure of speed.
constexpr int hang_guard_ms = 20000;

struct Finished {
    int exit_code = -1;  // -1 when ended by a signal
    std::string out;
    std::string err;
};

class Program {
public:
    explicit Program(const std::vector<std::string>& args) {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            close(out[0]), close(out[1]), close(err[0]), close(err[1]);
            std::vector<char*> argv{const_cast<char*>(BRIMTOQUEL_SIM_PROGRAM)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(BRIMTOQUEL_SIM_PROGRAM, argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        fds_[0] = out[0];
        fds_[1] = err[0];
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            finish();
        }
    }

    // The first line on standard output, without its end; empty when the
    // program ended (or hung) before writing one.
    std::string first_line() {
        while (result_.out.find('\n') == std::string::npos)
            if (!pump()) return {};
        return result_.out.substr(0, result_.out.find('\n'));
    }

    void signal(int number) { kill(pid_, number); }

    Finished finish() {
        while (pump()) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        result_.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result_;
    }

private:
    // Reads what is there; false once both pipes are closed or nothing came in time.
    bool pump() {
        pollfd fds[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
        if (fds_[0] < 0 && fds_[1] < 0) return false;
        if (poll(fds, 2, hang_guard_ms) <= 0) {
            kill(pid_, SIGKILL);
            return false;
        }
        std::string* sinks[2] = {&result_.out, &result_.err};
        for (int i = 0; i < 2; ++i) {
            if (fds_[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(fds_[i], buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds_[i]);
                fds_[i] = -1;
            }
        }
        return true;
    }

    pid_t pid_ = -1;
    int fds_[2] = {-1, -1};
    Finished result_;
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

        program.signal(stop_signal);
        const Finished finished = program.finish();
        EXPECT_EQ(finished.exit_code, 0) << finished.err;
        EXPECT_EQ(finished.out, "brimtoquel-sim: listening on 127.0.0.206:102\n");
        EXPECT_EQ(finished.err, "");
    }
}

TEST(SimProgram, EndsItselfAtTheTimeLimit) {
    Program program({"--address", "127.0.0.207", "--seconds", "0"});
    const Finished finished = program.finish();
    EXPECT_EQ(finished.exit_code, 0) << finished.err;
    EXPECT_EQ(finished.out, "brimtoquel-sim: listening on 127.0.0.207:102\n");
}

TEST(SimProgram, AddressInUseIsAnErrorNamingAddressAndReason) {
    sim::PlcSimulator holder;
    ASSERT_TRUE(holder.start("127.0.0.208").ok());
    Program program({"--address", "127.0.0.208", "--seconds", "0"});
    const Finished finished = program.finish();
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
        const Finished finished = program.finish();
        EXPECT_EQ(finished.exit_code, 2);
        EXPECT_EQ(finished.out, "");
        EXPECT_EQ(finished.err, message);
    }
}

TEST(SimProgram, HelpGoesToStandardOutput) {
    Program program({"--help"});
    const Finished finished = program.finish();
    EXPECT_EQ(finished.exit_code, 0);
    EXPECT_EQ(finished.out.rfind("Usage: brimtoquel-sim", 0), 0u) << finished.out;
    EXPECT_EQ(finished.err, "");
}

}  // namespace
