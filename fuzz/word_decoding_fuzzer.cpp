// The dump and the word decoding over arbitrary bytes, name texts and
// parameter lines. Properties: the dump lines each begin "DMP ", carry at most
// 16 hex pairs in one of the three shapes and give back the bytes; the hex
// text is the bytes' hex pairs; a decoded word is read as its type says: Int
// and Word the unsigned reading of its two bytes (0..65535), Bcd their BCD
// reading (-1..9999), DInt, DWord and Real the four bytes from it (missing
// ones 0) as signed, unsigned and IEEE single, the value text the decimal of
// the value or, for a finite Real, a text with one dot and no exponent that
// reads back as the same float bit for bit, without trailing zeros but ".0",
// and with at most 9 significant digits unless whole; the type is the
// override's when the line has one, else that of a type part, and no type
// later in the table (or, among overrides, none with a comma when the chosen
// one has none) occurs too; a data-block line takes only a new type part that
// ends it; the unit is the type's name when the name has no unit part or the
// type is overridden; the display name and the unit hold no ";". The name
// text also goes through the hex-word parse (the TSAP texts of a profile
// reach it unchecked): 0..65535, four hex digits read as such, "$" skipped.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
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

bool contains(const std::string& s, char before, std::string_view name, char after) {
    return s.find(before + std::string(name) + after) != std::string::npos;
}

std::size_t rank(ValueType type) { return static_cast<std::size_t>(&row_of(type) - value_types.data()); }

// The chosen type occurs and beats every other that occurs.
void check_type_choice(const std::string& name, const std::string& line, WordType type) {
    const std::string name_blank = name + " ";
    const std::string line_blank = line + " ";
    const std::string_view chosen = row_of(type.type).name;
    bool any_override = false;
    for (const ValueTypeRow& row : value_types)
        any_override =
            any_override || contains(line_blank, ',', row.name, ' ') || contains(line_blank, ',', row.name, ',');
    FUZZ_CHECK(type.overridden == any_override);
    if (type.overridden) {
        const bool chosen_comma = contains(line_blank, ',', chosen, ',');
        FUZZ_CHECK(chosen_comma || contains(line_blank, ',', chosen, ' '));
        for (const ValueTypeRow& row : value_types) {
            if (contains(line_blank, ',', row.name, ',')) FUZZ_CHECK(chosen_comma && rank(row.type) <= rank(type.type));
            if (!chosen_comma && contains(line_blank, ',', row.name, ' '))
                FUZZ_CHECK(rank(row.type) <= rank(type.type));
        }
        return;
    }
    if (type.type != ValueType::Int) FUZZ_CHECK(contains(name_blank, ';', chosen, ' '));
    for (const ValueTypeRow& row : value_types)
        if (rank(row.type) > rank(type.type)) FUZZ_CHECK(!contains(name_blank, ';', row.name, ' '));
}

// A data-block line: the override, else only a new type part that ends it.
void check_data_block_type(const std::string& name, const std::string& line, WordType type) {
    const WordType block = word_type(name, line, true);
    FUZZ_CHECK(block.overridden == type.overridden);
    if (block.overridden) {
        FUZZ_CHECK(block.type == type.type);
        return;
    }
    std::string_view end = name;
    while (!end.empty() && end.back() == ' ') end.remove_suffix(1);
    FUZZ_CHECK(block.type != ValueType::Bcd);
    for (const ValueTypeRow& row : value_types) {
        if (row.type == ValueType::Int || row.type == ValueType::Bcd) continue;
        const bool ends_with_it = end.ends_with(";" + std::string(row.name));
        FUZZ_CHECK(ends_with_it == (block.type == row.type));
    }
}

void check_real_text(float value, const std::string& text) {
    FUZZ_CHECK(std::count(text.begin(), text.end(), '.') == 1);
    FUZZ_CHECK(text.find_first_not_of("-0123456789.") == std::string::npos);
    float back = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    FUZZ_CHECK(result.ec == std::errc() && result.ptr == text.data() + text.size());
    FUZZ_CHECK(std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(value));
    const std::string fraction = text.substr(text.find('.') + 1);
    FUZZ_CHECK(!fraction.empty());
    FUZZ_CHECK(fraction == "0" || fraction.back() != '0');
    FUZZ_CHECK((fraction == "0") == (std::trunc(value) == value));
    if (fraction != "0") {
        std::string digits = text;
        std::erase(digits, '-');
        std::erase(digits, '.');
        digits.erase(0, digits.find_first_not_of('0'));
        FUZZ_CHECK(digits.size() <= 9);
    }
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
    const auto byte_at = [&](std::size_t i) -> std::uint32_t { return i < bytes.size() ? bytes[i] : 0; };
    const std::int32_t unsigned_reading = static_cast<std::int32_t>(byte_at(index) * 256 + byte_at(index + 1));
    const std::uint32_t reading32 =
        byte_at(index) << 24 | byte_at(index + 1) << 16 | byte_at(index + 2) << 8 | byte_at(index + 3);
    const std::int32_t bcd = bcd_reading(hex_text, static_cast<std::size_t>(hex_position - 1));

    DecodedWord decoded;
    try {
        decoded = decode_word(name, parameter_line, hex_position, hex_text);
    } catch (const ParseFailure&) {
        return 0;
    }

    const WordType type = word_type(name, parameter_line);
    FUZZ_CHECK(decoded.type == type.type);
    check_type_choice(name, parameter_line, type);
    check_data_block_type(name, parameter_line, type);

    switch (type.type) {
        case ValueType::Int:
        case ValueType::Word: FUZZ_CHECK(decoded.value == unsigned_reading); break;
        case ValueType::Bcd: FUZZ_CHECK(decoded.value == bcd); break;
        case ValueType::DInt: FUZZ_CHECK(decoded.value == static_cast<std::int32_t>(reading32)); break;
        case ValueType::DWord:
        case ValueType::Real: FUZZ_CHECK(decoded.value == reading32); break;
    }
    if (row_of(type.type).bytes == 2) FUZZ_CHECK(decoded.value >= -1 && decoded.value <= 65535);
    if (type.type == ValueType::Real) {
        const float real = std::bit_cast<float>(reading32);
        FUZZ_CHECK(decoded.finite == std::isfinite(real));
        if (decoded.finite) {
            check_real_text(real, decoded.value_text);
        } else {
            FUZZ_CHECK(decoded.value_text.empty());
        }
    } else {
        FUZZ_CHECK(decoded.finite);
        FUZZ_CHECK(decoded.value_text == std::to_string(decoded.value));
    }

    FUZZ_CHECK(decoded.unit.find(';') == std::string::npos && decoded.unit.size() <= 99);
    FUZZ_CHECK(decoded.display_name.find(';') == std::string::npos);
    FUZZ_CHECK(std::string_view(name).substr(0, decoded.display_name.size()) == decoded.display_name);
    if (name.find(';') == std::string::npos) FUZZ_CHECK(decoded.display_name == name);
    if (name.find(';') == std::string::npos || type.overridden) FUZZ_CHECK(decoded.unit == row_of(type.type).name);
    return 0;
}
