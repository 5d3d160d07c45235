/*
 * Decodes profile bytes into code points and writes code points back as UTF-8. take_character
 * first tries utf8_sequence and, when that rejects the bytes, reads a single byte instead: through
 * the Windows-1252 table for 0x80 to 0x9F, as its own value otherwise. It consumes what it reads
 * from the caller's view, so loops like one_line_utf8 just call it until the view is empty,
 * passing each result to put_utf8.
 */
#include "text/text_decoding.h"

#include <cstdint>

namespace text {

namespace {

// Windows-1252 from 0x80 to 0x9F; U+FFFD where it defines no character.
constexpr char32_t cp1252_high[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// The length of the well-formed UTF-8 sequence at the start of s and its code
// point; 0 when s does not start with one (overlong forms and surrogates
// included).
std::size_t utf8_sequence(std::string_view s, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // min is the smallest code point the length may carry: C0 80 decodes to 0, below 0x80, so
        // it is rejected as overlong and each byte is then read as Windows-1252.
        length = 2, min = 0x80, c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, c = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off at the end of the view gives 0 rather than reading past it.
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        c = (c << 6) | (byte(i) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

char32_t take_character(std::string_view& bytes) {
    char32_t c = 0;
    std::size_t length = utf8_sequence(bytes, c);
    if (length == 0) {
        const auto byte = static_cast<std::uint8_t>(bytes[0]);
        // Only one byte is taken here, so one bad byte never swallows the bytes after it.
        c = byte >= 0x80 && byte <= 0x9F ? cp1252_high[byte - 0x80] : byte;
        length = 1;
    }
    bytes.remove_prefix(length);
    return c;
}

char* put_utf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string one_line_utf8(std::string_view bytes) {
    std::string out;
    // A guess only: a byte from 0x80 up grows to two or three UTF-8 bytes.
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const char32_t c = take_character(bytes);
        // Tab, line feed, carriage return and DEL all become a blank, which keeps the value on its
        // line.
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else {
            char utf8[utf8_most];
            out.append(utf8, put_utf8(utf8, c));
        }
    }
    return out;
}

}  // namespace text
