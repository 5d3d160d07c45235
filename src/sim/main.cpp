// brimtoquel-sim: a simulated S7 controller for trying the sensor without one.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "sim/plc_simulator.h"
#include "sim/sim_data.h"
#include "version.h"

namespace {

constexpr const char* program = "brimtoquel-sim";
constexpr int bad_use = 2;

volatile std::sig_atomic_t stop_requested = 0;

extern "C" void on_stop_signal(int) { stop_requested = 1; }

int fail(const std::string& message) {
    std::cerr << program << ": " << message << std::endl;
    return bad_use;
}

std::string load(sim::Memory& memory, const sim::Options& options) {
    for (const std::string& file : options.data_files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return "cannot read data file \"" + file + "\": " + std::strerror(errno);
        if (std::string error = sim::apply_data(memory, in, file); !error.empty()) return error;
    }
    for (const std::string& assignment : options.assignments)
        if (std::string error = sim::apply_assignment(memory, assignment); !error.empty()) return error;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    try {
        sim::Options options;
        if (std::string error = sim::parse_options(std::vector<std::string>(argv + 1, argv + argc), options);
            !error.empty())
            return fail(error + " (see --help)");
        if (options.help) {
            std::cout << sim::usage_text() << std::flush;
            return 0;
        }
        if (options.version) {
            std::cout << sim::version_text(version::number, version::date) << std::flush;
            return 0;
        }
        sim::Memory memory;
        memory.serve_timers = options.timers;
        memory.serve_counters = options.counters;
        if (std::string error = load(memory, options); !error.empty()) return fail(error);

        // Installed before listening, so that a script that stops us as soon as
        // it sees the line below gets an orderly end.
        std::signal(SIGINT, on_stop_signal);
        std::signal(SIGTERM, on_stop_signal);

        sim::PlcSimulator simulator(std::move(memory));
        simulator.set_pdu_size(options.pdu.value_or(0));
        simulator.set_cpu_stopped(options.stopped);
        const std::string where = options.address + ":102";
        if (const sim::StartResult result = simulator.start(options.address); !result.ok()) {
            const bool denied = result.text.find("Permission denied") != std::string::npos;
            return fail("cannot listen on " + where + ": " + result.text +
                        (denied ? " (port 102 needs root or the capability CAP_NET_BIND_SERVICE)" : ""));
        }
        std::cout << program << ": listening on " << where << std::endl;

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds.value_or(0));
        while (!stop_requested && (!options.seconds || std::chrono::steady_clock::now() < deadline))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        simulator.stop();
        return 0;
    } catch (const std::exception& e) {
        return fail(std::string("unexpected failure: ") + e.what());
    }
}
