// The dump and the word decoding over arbitrary bytes, name texts and
// parameter lines. Properties: the dump lines each begin "DMP ", carry at most
// 16 hex pairs in one of the three shapes and give back the bytes; the hex
// text is the bytes' hex pairs; a decoded word is the unsigned reading of its
// two bytes (0..65535) or their BCD reading (-1..9999), matching the unit when
// the name has no unit part; the display name and the unit hold no ";". The
// name text also goes through the hex-word parse (the TSAP texts of a profile
// reach it unchecked): 0..65535, four hex digits read as such, "$" skipped.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "report/word_decoding.h"
#include "text/failure.h"

namespace {

using namespace report;

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each line: "DMP ", k pairs "HH " (k at most 16, only the last line below 16),
// then fillers " .." up to 42 characters after "DMP " when k is 13 or less.
void check_dump_lines(const std::string& lines, const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> read_back;
    std::size_t from = 0;
    bool last_seen = false;
    while (from < lines.size()) {
        const std::size_t end = lines.find('\n', from);
        FUZZ_CHECK(end != std::string::npos);
        const std::string_view line(lines.data() + from, end - from);
        from = end + 1;
        FUZZ_CHECK(!last_seen);  // a line of fewer than 16 pairs is the last
        FUZZ_CHECK(line.substr(0, 4) == "DMP ");
        const std::string_view body = line.substr(4);
        std::size_t pairs = 0;
        while (3 * pairs + 3 <= body.size() && hex_value(body[3 * pairs]) >= 0 && hex_value(body[3 * pairs + 1]) >= 0 &&
               body[3 * pairs + 2] == ' ') {
            read_back.push_back(
                static_cast<std::uint8_t>(hex_value(body[3 * pairs]) * 16 + hex_value(body[3 * pairs + 1])));
            ++pairs;
        }
        FUZZ_CHECK(pairs >= 1 && pairs <= 16);
        if (pairs < 16) last_seen = true;
        const std::string_view filler = body.substr(3 * pairs);
        if (pairs >= 14) {
            FUZZ_CHECK(filler.empty());
        } else {
            FUZZ_CHECK(body.size() == 42);
            for (std::size_t i = 0; i < filler.size(); i += 3) FUZZ_CHECK(filler.substr(i, 3) == " ..");
        }
    }
    FUZZ_CHECK(read_back == bytes);
}

// The four hex digits from the word's position, as far as the text goes, read
// as a decimal number; -1 when they are not all decimal digits or missing.
std::int32_t bcd_reading(const std::string& hex_text, std::size_t first) {
    const std::string digits = first < hex_text.size() ? hex_text.substr(first, 4) : std::string();
    if (digits.empty()) return -1;
    std::int32_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

void check_hex_word_parse(const std::string& s) {
    const int value = hex_word_parse(s);
    FUZZ_CHECK(value >= 0 && value <= 65535);
    if (s.size() == 4 &&
        std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        FUZZ_CHECK(value == std::stoi(s, nullptr, 16));
    if (s.size() != 4 && !s.starts_with("$")) FUZZ_CHECK(value == 0);
    if (s.starts_with("$") && !s.starts_with("$$")) FUZZ_CHECK(value == hex_word_parse(s.substr(1, 4)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 80);
    const std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(count);
    const std::string name = input.ConsumeRandomLengthString(300);
    const std::string parameter_line = input.ConsumeRandomLengthString(300);
    const auto word = input.ConsumeIntegralInRange<std::int64_t>(0, 45);

    check_hex_word_parse(name);
    check_dump_lines(dump_line_text(bytes), bytes);

    TraceLog log;
    const std::string hex_text = dump(log, bytes);
    FUZZ_CHECK(hex_text.size() == 2 * bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        FUZZ_CHECK(hex_value(hex_text[2 * i]) * 16 + hex_value(hex_text[2 * i + 1]) == bytes[i]);

    // Word k: bytes 2k (high) and 2k + 1 (low); hex position 4k + 1.
    const std::int64_t hex_position = 1 + 4 * word;
    const auto index = static_cast<std::size_t>(2 * word);
    const std::int32_t unsigned_reading =
        (index < bytes.size() ? bytes[index] * 256 : 0) + (index + 1 < bytes.size() ? bytes[index + 1] : 0);
    const std::int32_t bcd = bcd_reading(hex_text, static_cast<std::size_t>(hex_position - 1));

    DecodedWord decoded;
    try {
        decoded = decode_word(name, parameter_line, hex_position, hex_text);
    } catch (const ParseFailure&) {
        return 0;
    }

    FUZZ_CHECK(decoded.value >= -1 && decoded.value <= 65535);
    FUZZ_CHECK(decoded.value == unsigned_reading || decoded.value == bcd);

    FUZZ_CHECK(decoded.unit.find(';') == std::string::npos && decoded.unit.size() <= 99);
    FUZZ_CHECK(decoded.display_name.find(';') == std::string::npos);
    FUZZ_CHECK(std::string_view(name).substr(0, decoded.display_name.size()) == decoded.display_name);
    if (name.find(';') == std::string::npos) {
        FUZZ_CHECK(decoded.display_name == name);
        FUZZ_CHECK(decoded.unit == "Int" || decoded.unit == "Bcd");
        FUZZ_CHECK(decoded.value == (decoded.unit == "Int" ? unsigned_reading : bcd));
    }
    return 0;
}
