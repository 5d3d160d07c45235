// Every loopback address on whose port 102 a test, a benchmark or a fuzz
// target listens or connects: each user has addresses of its own, so that
// they all run side by side (also several test runs at once). A new test
// takes a free range here; the compiler refuses two ranges that share an
// address.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace loopback {

// 127.0.0.first to 127.0.0.last.
struct Range {
    int first;
    int last;
    std::string_view user;
};

// Nothing listens here: runs that fail before connecting or whose connection
// is refused; the simulator program's default (scripts/demo).
inline constexpr Range nobody{1, 1, "tests/e2e/run_paths_test.cpp, brimtoquel-sim's default"};
// One per test; the relayed controller's simulator stands behind the 9th.
inline constexpr Range controller{10, 19, "tests/e2e/controller_test.cpp"};
inline constexpr Range selection_mistakes{20, 29, "tests/e2e/selection_mistakes_test.cpp"};
inline constexpr Range bit_channels{30, 31, "tests/e2e/bit_channels_test.cpp"};
inline constexpr Range controller_more{100, 101, "tests/e2e/controller_test.cpp"};
inline constexpr Range controller_relayed{141, 141, "tests/e2e/controller_test.cpp"};
inline constexpr Range lines{143, 149, "tests/e2e/lines_test.cpp"};
inline constexpr Range hostile_peers{50, 63, "tests/e2e/hostile_peer_test.cpp"};
inline constexpr Range concurrent_trace{65, 65, "tests/e2e/concurrent_trace_test.cpp"};
inline constexpr Range memcheck{66, 67, "tests/valgrind/run-memcheck"};
inline constexpr Range hostile_waits{70, 89, "tests/e2e/hostile_peer_test.cpp"};
inline constexpr Range hostile_frames{90, 99, "tests/e2e/hostile_peer_test.cpp"};
inline constexpr Range run_deadline{102, 102, "tests/e2e/run_deadline_test.cpp"};
// The simulator the README's examples run against.
inline constexpr Range readme_examples{103, 119, "tests/readme/readme_examples_test.cpp"};
inline constexpr Range simulator_pdu{120, 121, "tests/sim/plc_simulator_test.cpp, tests/sim/sim_program_test.cpp"};
inline constexpr Range value_types{122, 127, "tests/e2e/value_types_test.cpp"};
inline constexpr Range cpu_state{128, 129, "tests/e2e/cpu_state_test.cpp"};
inline constexpr Range monitoring_plugin{130, 134, "tests/e2e/monitoring_plugin_test.cpp"};
inline constexpr Range hostile_protocol{135, 137, "tests/e2e/hostile_peer_test.cpp"};
inline constexpr Range cpu_state_more{138, 139, "tests/e2e/cpu_state_test.cpp"};
inline constexpr Range concurrent_trace_held{140, 140, "tests/e2e/concurrent_trace_test.cpp"};
inline constexpr Range dropped_request{142, 142, "tests/e2e/hostile_peer_test.cpp"};
// 197 the simulator; nothing listens on 198; node_exporter on 199 (port 9100).
inline constexpr Range prometheus{197, 199, "tests/prometheus/run-prometheus-test"};
inline constexpr Range hostile_replies{150, 179, "tests/e2e/hostile_peer_test.cpp"};
inline constexpr Range refusal_hints{180, 189, "tests/e2e/refusal_hints_test.cpp"};
inline constexpr Range sixty_four_bit_values{190, 191, "tests/e2e/sixty_four_bit_values_test.cpp"};
inline constexpr Range channel_settings{192, 193, "tests/e2e/channel_settings_test.cpp"};
inline constexpr Range lines_more{194, 196, "tests/e2e/lines_test.cpp"};
// 200-205 the server, 206-208 the program; 209 is refused before it listens.
inline constexpr Range simulator{200, 209, "tests/sim/plc_simulator_test.cpp, tests/sim/sim_program_test.cpp"};
inline constexpr Range wine{210, 211, "tests/windows/run-wine-tests"};
// 212 the simulator, 213 influxd (ports 8086 and 8088).
inline constexpr Range influx{212, 213, "tests/influx/run-influx-test"};
// 214 the simulator; nothing listens on 216.
inline constexpr Range icinga{214, 216, "tests/icinga/run-icinga-test"};
// Nothing listens here.
inline constexpr Range influx_refused{217, 217, "tests/influx/run-influx-test"};
inline constexpr Range worker_start{219, 219, "tests/sim/worker_start_test.cpp"};
inline constexpr Range bench{220, 229, "bench/run"};
// 230 the simulator; nothing listens on 231.
inline constexpr Range nagios{230, 231, "tests/nagios/run-nagios-test"};
// 232 the simulator; nothing listens on 233.
inline constexpr Range zabbix{232, 233, "tests/zabbix/run-zabbix-test"};
// 234-236 a simulator for each test; nothing listens on 239.
inline constexpr Range formats{234, 239, "tests/e2e/formats_test.cpp"};
inline constexpr Range wire_fuzzer{240, 249, "fuzz/controller_wire_fuzzer.cpp"};

inline constexpr std::array ranges{nobody,
                                   controller,
                                   selection_mistakes,
                                   bit_channels,
                                   controller_more,
                                   controller_relayed,
                                   lines,
                                   hostile_peers,
                                   concurrent_trace,
                                   memcheck,
                                   hostile_waits,
                                   hostile_frames,
                                   run_deadline,
                                   readme_examples,
                                   simulator_pdu,
                                   value_types,
                                   cpu_state,
                                   monitoring_plugin,
                                   hostile_protocol,
                                   cpu_state_more,
                                   concurrent_trace_held,
                                   dropped_request,
                                   prometheus,
                                   hostile_replies,
                                   refusal_hints,
                                   sixty_four_bit_values,
                                   channel_settings,
                                   lines_more,
                                   simulator,
                                   wine,
                                   influx,
                                   icinga,
                                   influx_refused,
                                   worker_start,
                                   bench,
                                   nagios,
                                   zabbix,
                                   formats,
                                   wire_fuzzer};

constexpr bool apart(const Range& a, const Range& b) { return a.last < b.first || b.last < a.first; }

constexpr bool all_apart() {
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].first < 1 || ranges[i].first > ranges[i].last || ranges[i].last > 254) return false;
        for (std::size_t k = i + 1; k < ranges.size(); ++k)
            if (!apart(ranges[i], ranges[k])) return false;
    }
    return true;
}
static_assert(all_apart(), "two users share a loopback address");

// The address at index of the range ("127.0.0.N"); throws std::out_of_range
// beyond its end, so that a test never strays into another's addresses.
inline std::string address(const Range& range, int index) {
    if (index < 0 || range.first + index > range.last)
        throw std::out_of_range("no loopback address " + std::to_string(index) + " for " + std::string(range.user));
    return "127.0.0." + std::to_string(range.first + index);
}

}  // namespace loopback
