#include "sim/sim_data.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <limits>

namespace sim {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Built by appending: "..." + std::string&& trips a false -Wrestrict in GCC 12.
std::string quoted(std::string_view s) {
    std::string result(1, '"');
    result.append(s).push_back('"');
    return result;
}

std::string upper(std::string_view s) {
    std::string result(s);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

bool take_prefix(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// Takes the decimal digits at the front of s. A number too large for 64 bits
// becomes the largest value, which every range check then rejects.
bool take_number(std::string_view& s, std::uint64_t& value) {
    std::size_t n = 0;
    while (n < s.size() && is_digit(s[n])) ++n;
    if (n == 0) return false;
    if (std::from_chars(s.data(), s.data() + n, value).ec != std::errc())
        value = std::numeric_limits<std::uint64_t>::max();
    s.remove_prefix(n);
    return true;
}

// The whole text as one decimal number.
bool whole_number(std::string_view s, std::uint64_t& value) { return take_number(s, value) && s.empty(); }

std::string parse_hex_bytes(std::string_view text, std::vector<std::uint8_t>& bytes) {
    while (true) {
        while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
        if (text.empty()) break;
        std::size_t n = 0;
        while (n < text.size() && !is_blank(text[n])) ++n;
        const std::string_view group = text.substr(0, n);
        text.remove_prefix(n);
        for (char c : group)
            if (hex_value(c) < 0) return quoted(group) + " is not hex digits";
        if (group.size() % 2 != 0) return quoted(group) + " has an odd number of hex digits";
        for (std::size_t i = 0; i < group.size(); i += 2)
            bytes.push_back(static_cast<std::uint8_t>(hex_value(group[i]) * 16 + hex_value(group[i + 1])));
    }
    if (bytes.empty()) return "no bytes after \"=\"";
    return {};
}

// Bytes at offset must fit below limit; the check cannot overflow.
bool fits(std::uint64_t offset, std::size_t count, std::size_t limit) {
    return offset <= limit && count <= limit - offset;
}

std::string beyond(std::uint64_t offset, std::size_t count, std::size_t limit, std::string_view area) {
    const std::string first =
        offset == std::numeric_limits<std::uint64_t>::max() ? "a huge address" : "byte " + std::to_string(offset);
    return std::to_string(count) + " byte(s) from " + first + " run past the " + std::to_string(limit) + " bytes " +
           std::string(area);
}

constexpr std::string_view names_hint = "use EB, AB, MB, T or Z and an address, DB<n>.DBB<a> or DB<n>.SIZE";

// Applies a data-block assignment; rest is what follows "DB".
std::string apply_data_block(Memory& memory, std::string_view rest, std::string_view value) {
    std::uint64_t number = 0;
    if (!take_number(rest, number)) return std::string("no data-block number after \"DB\"; ") + std::string(names_hint);
    if (number < 1 || number > 65535) return "data-block numbers run from 1 to 65535";
    const int db = static_cast<int>(number);
    const bool exists = memory.data_blocks.count(db) != 0;
    if (!exists && memory.data_blocks.size() >= max_data_blocks)
        return "more than " + std::to_string(max_data_blocks) + " data blocks";

    std::size_t new_size = 0;
    std::vector<std::uint8_t> bytes;
    std::uint64_t offset = 0;
    if (take_prefix(rest, ".SIZE")) {
        std::uint64_t size = 0;
        if (!rest.empty()) return std::string("unknown name; ") + std::string(names_hint);
        if (!whole_number(value, size) || size < 1 || size > max_data_block_size)
            return "a data-block size is a decimal number from 1 to " + std::to_string(max_data_block_size);
        new_size = static_cast<std::size_t>(size);
    } else if (take_prefix(rest, ".DBB")) {
        if (!take_number(rest, offset) || !rest.empty()) return std::string("unknown name; ") + std::string(names_hint);
        if (std::string error = parse_hex_bytes(value, bytes); !error.empty()) return error;
        if (!fits(offset, bytes.size(), max_data_block_size))
            return beyond(offset, bytes.size(), max_data_block_size, "a data block can hold");
        new_size = static_cast<std::size_t>(offset) + bytes.size();
    } else {
        return std::string("unknown name; ") + std::string(names_hint);
    }

    std::vector<std::uint8_t>& block = memory.data_blocks[db];
    if (block.size() < new_size) block.resize(new_size);
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
    return {};
}

struct FixedArea {
    std::string_view prefix;
    std::vector<std::uint8_t> Memory::*bytes;
    std::size_t bytes_per_address;
    std::string_view name;
};

// Longer prefixes first: "DB" is handled before these.
constexpr FixedArea fixed_areas[] = {
    {"EB", &Memory::inputs, 1, "of the inputs"},
    {"AB", &Memory::outputs, 1, "of the outputs"},
    {"MB", &Memory::merkers, 1, "of the merkers"},
    {"T", &Memory::timers, 2, "of the timers (2 per timer)"},
    {"Z", &Memory::counters, 2, "of the counters (2 per counter)"},
};

std::string apply_checked(Memory& memory, std::string_view assignment) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) return "expected NAME=BYTES, such as EB4=01 2C";
    const std::string name = upper(trim(assignment.substr(0, equals)));
    const std::string_view value = trim(assignment.substr(equals + 1));
    std::string_view rest = name;
    if (rest.empty()) return "no name before \"=\"";
    if (take_prefix(rest, "DB")) return apply_data_block(memory, rest, value);

    for (const FixedArea& area : fixed_areas) {
        std::string_view address_text = rest;
        if (!take_prefix(address_text, area.prefix)) continue;
        std::uint64_t address = 0;
        if (!whole_number(address_text, address)) break;
        std::vector<std::uint8_t> bytes;
        if (std::string error = parse_hex_bytes(value, bytes); !error.empty()) return error;
        std::vector<std::uint8_t>& target = memory.*area.bytes;
        const std::uint64_t offset =
            address > target.size() ? std::numeric_limits<std::uint64_t>::max() : address * area.bytes_per_address;
        if (!fits(offset, bytes.size(), target.size())) return beyond(offset, bytes.size(), target.size(), area.name);
        std::copy(bytes.begin(), bytes.end(), target.begin() + static_cast<std::ptrdiff_t>(offset));
        return {};
    }
    return "unknown name " + quoted(trim(assignment.substr(0, equals))) + "; " + std::string(names_hint);
}

}  // namespace

std::string apply_assignment(Memory& memory, std::string_view assignment) {
    std::string error = apply_checked(memory, assignment);
    if (error.empty()) return error;
    return quoted(trim(assignment)) + ": " + error;
}

std::string apply_data(Memory& memory, std::istream& in, std::string_view source_name) {
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        std::string_view content = line;
        content = trim(content.substr(0, content.find('#')));
        if (content.empty()) continue;
        if (std::string error = apply_assignment(memory, content); !error.empty())
            return std::string(source_name) + ":" + std::to_string(number) + ": " + error;
    }
    if (in.bad()) return std::string(source_name) + ": read error";
    return {};
}

bool is_ipv4_address(std::string_view text) {
    for (int part = 0; part < 4; ++part) {
        if (part > 0 && !take_prefix(text, ".")) return false;
        std::size_t n = 0;
        while (n < text.size() && is_digit(text[n])) ++n;
        // A leading zero would make the part octal to inet_addr.
        if (n == 0 || n > 3 || (n > 1 && text[0] == '0')) return false;
        std::uint64_t value = 0;
        take_number(text, value);
        if (value > 255) return false;
    }
    return text.empty();
}

std::string parse_options(const std::vector<std::string>& args, Options& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string flag = arg;
        std::optional<std::string> attached;
        if (arg.rfind("--", 0) == 0) {
            if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
                flag = arg.substr(0, equals);
                attached = arg.substr(equals + 1);
            }
        }
        const auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
            } else {
                if (i + 1 >= args.size()) return false;
                out = args[++i];
            }
            return true;
        };
        const bool takes_value = flag == "--address" || flag == "--data" || flag == "--seconds" || flag == "--pdu";
        std::string text;
        if (takes_value && !value(text)) return flag + " needs a value";
        if (!takes_value && attached) return flag + " takes no value";

        if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--version" || flag == "-V") {
            options.version = true;
        } else if (flag == "--address") {
            if (!is_ipv4_address(text)) return "--address " + quoted(text) + ": not an IPv4 address such as 127.0.0.1";
            options.address = text;
        } else if (flag == "--data") {
            if (text.empty()) return "--data needs a file name";
            options.data_files.push_back(text);
        } else if (flag == "--seconds") {
            std::uint64_t seconds = 0;
            if (!whole_number(text, seconds) || seconds > max_seconds)
                return "--seconds " + quoted(text) + ": not a whole number from 0 to " + std::to_string(max_seconds);
            options.seconds = static_cast<std::uint32_t>(seconds);
        } else if (flag == "--pdu") {
            std::uint64_t pdu = 0;
            if (!whole_number(text, pdu) || pdu < min_pdu || pdu > max_pdu)
                return "--pdu " + quoted(text) + ": not a whole number from " + std::to_string(min_pdu) + " to " +
                       std::to_string(max_pdu);
            options.pdu = static_cast<int>(pdu);
        } else if (flag == "--stop") {
            options.stopped = true;
        } else if (flag == "--no-timers") {
            options.timers = false;
        } else if (flag == "--no-counters") {
            options.counters = false;
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option " + quoted(arg);
        } else if (arg.find('=') != std::string::npos) {
            options.assignments.push_back(arg);
        } else {
            return quoted(arg) + " is neither an option nor an assignment NAME=BYTES";
        }
    }
    return {};
}

std::string usage_text() {
    return "usage: brimtoquel-sim [OPTION...] [ASSIGNMENT...]\n"
           "       brimtoquel-sim --help | --version\n"
           "\n"
           "Simulates an S7 controller on port 102 until interrupted (Ctrl+C, SIGTERM)\n"
           "or until the time limit, for trying the sensor without a controller.\n"
           "\n"
           "Options:\n"
           "  --address A    IPv4 address to listen on (default 127.0.0.1); port 102\n"
           "  --data FILE    read assignments from FILE, one per line, '#' comments\n"
           "  --seconds N    stop after N seconds\n"
           "  --pdu N        grant every client a PDU of N bytes (240 to 960), as a\n"
           "                 controller of that size; a read whose reply would not\n"
           "                 fit is refused as such a controller refuses it\n"
           "  --stop         report the CPU in STOP when asked for its run state (it\n"
           "                 still serves every area, as a stopped CPU keeps its last\n"
           "                 values)\n"
           "  --no-timers    serve no timers: a read of them fails, as on a CPU without\n"
           "                 S7 timers such as an S7-1200 (the sensor still shows its words)\n"
           "  --no-counters  serve no counters, likewise\n"
           "  --help, -h     show this text\n"
           "  --version, -V  show the version\n"
           "\n"
           "Assignments (bytes as hex pairs; command-line ones win over the files):\n"
           "  EB4=01 2C 01 23      input bytes from address 4\n"
           "  AB0=00 07            output bytes from address 0\n"
           "  MB0=12 34            merker bytes from address 0\n"
           "  DB10.DBB0=00 2A      bytes of data block 10 from address 0\n"
           "  DB10.SIZE=64         data block 10 has at least 64 bytes\n"
           "  T0=00 10             timer 0 (2 bytes per timer)\n"
           "  Z0=00 05             counter 0 (2 bytes per counter)\n"
           "\n"
           "Inputs, outputs and merkers have 1024 bytes each, 256 timers and 256\n"
           "counters are served, all zero unless assigned. A data block exists only\n"
           "when assigned and is as large as its assignments need (at most 65535).\n"
           "\n"
           "Prints \"brimtoquel-sim: listening on ADDRESS:102\" once it listens.\n"
           "Exit code 0 when stopped, 2 on bad options or data or when the address\n"
           "cannot be bound (port 102 usually needs root or CAP_NET_BIND_SERVICE).\n";
}

std::string version_text(std::string_view number, std::string_view date) {
    return "brimtoquel-sim " + std::string(number) + " (" + std::string(date) + ")\n";
}

}  // namespace sim
