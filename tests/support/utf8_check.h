// Whether bytes are well-formed UTF-8, as the line formats' readers want them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Empty when they are: no overlong form, no surrogate, nothing cut short;
// otherwise at which byte they are not.
inline std::string utf8_problem(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
        const std::uint8_t lead = byte(at);
        std::size_t length = 1;
        char32_t c = lead, min = 0;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                length = 2, min = 0x80, c = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                length = 3, min = 0x800, c = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                length = 4, min = 0x10000, c = lead & 0x07;
            } else {
                return "no UTF-8 at byte " + std::to_string(at);
            }
            if (at + length > text.size()) return "UTF-8 cut short at byte " + std::to_string(at);
            for (std::size_t i = 1; i < length; ++i) {
                if ((byte(at + i) & 0xC0) != 0x80) return "no UTF-8 at byte " + std::to_string(at);
                c = (c << 6) | (byte(at + i) & 0x3F);
            }
            if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                return "no UTF-8 at byte " + std::to_string(at);
        }
        at += length;
    }
    return "";
}
