// The memory a simulated controller serves, the assignments that fill it (one
// per line of a data file or per command-line argument), and the simulator's
// command line.
//
// Assignments, names case-insensitive, bytes as hex digit pairs that may be
// grouped freely ("01 2C 01 23" or "012C0123"):
//   EB<a>=<bytes>          input bytes from address a
//   AB<a>=<bytes>          output bytes from address a
//   MB<a>=<bytes>          merker bytes from address a
//   DB<n>.DBB<a>=<bytes>   bytes of data block n from address a
//   DB<n>.SIZE=<count>     data block n has at least count bytes
//   T<n>=<bytes>           timer n and on, two bytes per timer
//   Z<n>=<bytes>           counter n and on, two bytes per counter
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

inline constexpr std::size_t process_image_size = 1024;  // inputs, outputs and merkers each
inline constexpr std::size_t timer_count = 256;
inline constexpr std::size_t counter_count = 256;
// Snap7 takes an area's size as 16 bits and keeps at most 2048 data blocks.
inline constexpr std::size_t max_data_block_size = 65535;
inline constexpr std::size_t max_data_blocks = 2048;

struct Memory {
    std::vector<std::uint8_t> inputs = std::vector<std::uint8_t>(process_image_size);
    std::vector<std::uint8_t> outputs = std::vector<std::uint8_t>(process_image_size);
    std::vector<std::uint8_t> merkers = std::vector<std::uint8_t>(process_image_size);
    std::vector<std::uint8_t> timers = std::vector<std::uint8_t>(2 * timer_count);
    std::vector<std::uint8_t> counters = std::vector<std::uint8_t>(2 * counter_count);
    // Only named blocks exist, as on a controller: a read of any other fails.
    std::map<int, std::vector<std::uint8_t>> data_blocks;
    bool serve_timers = true;
    bool serve_counters = true;
};

// Applies one assignment. Returns what is wrong with it, quoting it, or an
// empty text; a rejected assignment changes nothing.
std::string apply_assignment(Memory& memory, std::string_view assignment);

// Applies every line of a data file: blank lines are skipped and "#" starts a
// comment. Stops at the first bad line and returns "source:line: " and what
// is wrong, or an empty text.
std::string apply_data(Memory& memory, std::istream& in, std::string_view source_name);

struct Options {
    std::string address = "127.0.0.1";
    std::vector<std::string> data_files;
    std::vector<std::string> assignments;  // in command-line order, applied after the files
    std::optional<std::uint32_t> seconds;
    bool timers = true;
    bool counters = true;
    std::optional<int> pdu;  // granted to every client; otherwise what it asks
    bool stopped = false;    // the CPU state it reports: STOP instead of RUN
    bool help = false;
    bool version = false;
};

// The PDU sizes --pdu takes: Snap7's server grants no smaller one, and S7
// controllers negotiate none larger.
inline constexpr int min_pdu = 240;
inline constexpr int max_pdu = 960;

inline constexpr std::uint32_t max_seconds = 1'000'000'000;

// Fills options from the arguments after the program name. Returns what is
// wrong with them, or an empty text.
std::string parse_options(const std::vector<std::string>& args, Options& options);

// Four decimal numbers 0..255 joined by dots, as Snap7's server can bind.
bool is_ipv4_address(std::string_view text);

std::string usage_text();
// "brimtoquel-sim NUMBER (DATE)", as the sensors say their version.
std::string version_text(std::string_view number, std::string_view date);

}  // namespace sim
