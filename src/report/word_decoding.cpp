#include "report/word_decoding.h"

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

DecodedWord decode_word(std::string_view name_text, std::string_view parameter_line, std::int64_t hex_position,
                        std::string_view hex_text) {
    const std::string name_blank = std::string(name_text) + " ";
    bool bcd = false;
    if (position_of(";Int ", name_blank) > 0) bcd = false;
    if (position_of(";Bcd ", name_blank) > 0) bcd = true;

    const std::string line_blank = std::string(parameter_line) + " ";
    bool overridden = false;
    bool override_bcd = false;
    for (const auto& [option, is_bcd] :
         {std::pair{",Int ", false}, std::pair{",Bcd ", true}, std::pair{",Int,", false}, std::pair{",Bcd,", true}}) {
        if (position_of(option, line_blank) > 0) {
            overridden = true;
            override_bcd = is_bcd;
        }
    }
    if (overridden) bcd = override_bcd;

    DecodedWord word;
    if (bcd) {
        std::int32_t v = 0;
        word.value = text::try_parse_integer(copy(hex_text, hex_position, 4), v) ? v : -1;
    } else {
        const int high = hex_word_parse("00" + copy(hex_text, hex_position, 2));
        const int low = hex_word_parse("00" + copy(hex_text, hex_position + 2, 2));
        word.value = high * 256 + low;
    }

    word.unit = bcd ? "Bcd" : "Int";
    const int semicolon = position_of(";", name_text);
    if (semicolon > 0) {
        word.unit = text::tail99(name_text, semicolon + 1);
        word.display_name = copy(name_text, 1, semicolon - 1);
        const int second = position_of(";", word.unit);
        if (second > 0) word.unit = copy(word.unit, 1, second - 1);
    } else {
        word.display_name = std::string(name_text);
    }
    if (overridden) word.unit = override_bcd ? "Bcd" : "Int";
    return word;
}

}  // namespace report
