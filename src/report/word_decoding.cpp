#include "report/word_decoding.h"

#include <bit>
#include <charconv>
#include <cmath>

#include "text/text.h"

namespace report {

using text::copy;
using text::position_of;

namespace {

constexpr int bytes_per_dump_line = 16;
constexpr std::size_t dump_line_width = 40;

// Calls emit with the text of each dump line.
template <typename Emit>
void for_each_dump_line(std::span<const std::uint8_t> bytes, Emit emit) {
    std::string line;
    int in_line = 0;
    for (const std::uint8_t byte : bytes) {
        line += text::hex_pair(byte);
        line += ' ';
        if (++in_line == bytes_per_dump_line) {
            emit(line);
            line.clear();
            in_line = 0;
        }
    }
    if (line.empty()) return;
    while (line.size() < dump_line_width) line += " ..";
    emit(line);
}

}  // namespace

std::string dump(TraceLog& log, std::span<const std::uint8_t> bytes) {
    std::string hex_text;
    for (const std::uint8_t byte : bytes) hex_text += text::hex_pair(byte);
    if (log.on) for_each_dump_line(bytes, [&](const std::string& line) { trace(log, "DMP " + line); });
    return hex_text;
}

std::string dump_line_text(std::span<const std::uint8_t> bytes) {
    std::string out;
    for_each_dump_line(bytes, [&](const std::string& line) { out += "DMP " + line + "\n"; });
    return out;
}

int hex_word_parse(std::string_view text) {
    std::string t(text);
    if (!t.empty() && t[0] == '$') t = copy(t, 2, 4);
    if (t.size() != 4) return 0;
    int result = 0;
    for (char c : t) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // "0" and anything outside the list count 0.
        result = result * 16 + position_of(std::string(1, c), "123456789ABCDEF");
    }
    return result;
}

const ValueTypeRow& row_of(ValueType type) {
    for (const ValueTypeRow& row : value_types)
        if (row.type == type) return row;
    return value_types[0];
}

namespace {

// Calls found(row, following) for every type name that follows mark in
// text: ";Real" in a name text, ",Real" in the parameter line; following is
// the character after it, a blank at the end of the text. No type name
// begins another, so one mark is followed by one at most.
template <typename Found>
void for_each_type_part(std::string_view text, char mark, Found found) {
    for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + 1)) {
        const std::string_view rest = text.substr(at + 1);
        for (const ValueTypeRow& row : value_types) {
            if (!rest.starts_with(row.name)) continue;
            found(row, rest.size() > row.name.size() ? rest[row.name.size()] : ' ');
            break;
        }
    }
}

bool is_16_bit_legacy(ValueType type) { return type == ValueType::Int || type == ValueType::Bcd; }

// The part after the last ";" of a data-block word line, blanks after it aside.
ValueType data_block_type(std::string_view name_text) {
    std::string_view t = name_text;
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    const std::size_t semicolon = t.rfind(';');
    if (semicolon == std::string_view::npos) return ValueType::Int;
    for (const ValueTypeRow& row : value_types)
        if (!is_16_bit_legacy(row.type) && t.substr(semicolon + 1) == row.name) return row.type;
    return ValueType::Int;
}

// The 16-bit word at the hex position; a digit pair the text does not hold
// reads 0.
std::int64_t unsigned_word(std::string_view hex_text, std::int64_t hex_position) {
    const int high = hex_word_parse("00" + copy(hex_text, hex_position, 2));
    const int low = hex_word_parse("00" + copy(hex_text, hex_position + 2, 2));
    return high * 256 + low;
}

}  // namespace

std::optional<ValueType> override_type(std::string_view parameter_line) {
    // ",Int ", ",Bcd ", ... then ",Int,", ",Bcd,", ...: one followed by a
    // comma wins over one followed by a blank, then the later row.
    const ValueTypeRow* chosen = nullptr;
    bool comma = false;
    for_each_type_part(parameter_line, ',', [&](const ValueTypeRow& row, char following) {
        if (following != ' ' && following != ',') return;
        const bool this_comma = following == ',';
        if (!chosen || this_comma > comma || (this_comma == comma && &row > chosen)) {
            chosen = &row;
            comma = this_comma;
        }
    });
    return chosen ? std::optional<ValueType>(chosen->type) : std::nullopt;
}

ValueType named_type(std::string_view name_text, bool data_block) {
    if (data_block) return data_block_type(name_text);
    // ";Int", ";Bcd", ... each followed by a blank or the end; the later row wins.
    const ValueTypeRow* chosen = &value_types.front();
    for_each_type_part(name_text, ';', [&](const ValueTypeRow& row, char following) {
        if (following == ' ' && &row > chosen) chosen = &row;
    });
    return chosen->type;
}

WordType word_type(std::string_view name_text, std::optional<ValueType> override, bool data_block) {
    return override ? WordType{*override, true} : WordType{named_type(name_text, data_block), false};
}

WordType word_type(std::string_view name_text, std::string_view parameter_line, bool data_block) {
    return word_type(name_text, override_type(parameter_line), data_block);
}

DecodedWord decode_word(std::string_view name_text, std::string_view parameter_line, std::int64_t hex_position,
                        std::string_view hex_text) {
    return decode_word(name_text, word_type(name_text, parameter_line), hex_position, hex_text);
}

DecodedWord decode_word(std::string_view name_text, WordType type, std::int64_t hex_position,
                        std::string_view hex_text) {
    DecodedWord word;
    word.type = type.type;
    const auto bits32 = [&] {
        return unsigned_word(hex_text, hex_position) * 65536 + unsigned_word(hex_text, hex_position + 4);
    };
    switch (type.type) {
        case ValueType::Int:
        case ValueType::Word: word.value = unsigned_word(hex_text, hex_position); break;
        case ValueType::Bcd: {
            std::int32_t v = 0;
            word.value = text::try_parse_integer(copy(hex_text, hex_position, 4), v) ? v : -1;
            break;
        }
        case ValueType::DInt: word.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits32())); break;
        case ValueType::DWord:
        case ValueType::Real: word.value = bits32(); break;
    }
    if (type.type == ValueType::Real) {
        const float real = std::bit_cast<float>(static_cast<std::uint32_t>(word.value));
        word.finite = std::isfinite(real);
        if (word.finite) word.value_text = real_text(real);
    } else {
        word.value_text = text::decimal_text(word.value);
    }

    const std::string type_name(row_of(type.type).name);
    word.unit = type_name;
    const int semicolon = position_of(";", name_text);
    if (semicolon > 0) {
        word.unit = text::tail99(name_text, semicolon + 1);
        word.display_name = copy(name_text, 1, semicolon - 1);
        const int second = position_of(";", word.unit);
        if (second > 0) word.unit = copy(word.unit, 1, second - 1);
    } else {
        word.display_name = std::string(name_text);
    }
    if (type.overridden) word.unit = type_name;
    return word;
}

std::string real_text(float value) {
    // The longest: a sign and 39 digits, or "-0." and 45 digits.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

}  // namespace report
