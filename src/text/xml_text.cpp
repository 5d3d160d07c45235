/*
 * Turns profile bytes into well-formed, escaped XML text. write_xml_text copies runs of plain
 * ASCII in one piece and hands every other character to take_character, escaping the three markup
 * characters and replacing those XML 1.0 forbids. append_xml_text grows the string to the worst
 * case, writes, then cuts it back; xml_text wraps it for a fresh string.
 */
#include "text/xml_text.h"

#include <algorithm>

#include "text/text_decoding.h"

namespace text {

namespace {

bool allowed_in_xml(char32_t c) {
    // Surrogates, U+FFFE, U+FFFF and control characters other than tab, LF and CR fail here.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

char* put(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

// Printable ASCII other than the three XML escapes stands for itself.
bool plain(char c) { return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>'; }

}  // namespace

char* write_xml_text(char* out, std::string_view bytes) {
    while (!bytes.empty()) {
        // Names are mostly plain: their runs go in one piece.
        std::size_t run = 0;
        while (run < bytes.size() && plain(bytes[run])) ++run;
        if (run > 0) {
            out = put(out, bytes.substr(0, run));
            bytes.remove_prefix(run);
            // take_character needs a non-empty view, so a run that ends the text must stop the
            // loop.
            if (bytes.empty()) break;
        }
        const char32_t c = text::take_character(bytes);
        switch (c) {
            case '&': out = put(out, "&amp;"); break;
            case '<': out = put(out, "&lt;"); break;
            case '>': out = put(out, "&gt;"); break;
            default: out = text::put_utf8(out, allowed_in_xml(c) ? c : text::replacement_character);
        }
    }
    return out;
}

void append_xml_text(std::string& out, std::string_view bytes) {
    const std::size_t at = out.size();
    // Five bytes per input byte covers every case: "&" gives five, and a decoded character never
    // writes more bytes than it used up, except a single byte from 0x80, which gives at most
    // three.
    out.resize(at + xml_text_most * bytes.size());
    // The write returns a pointer into the buffer; its distance from the start is the true length.
    out.resize(static_cast<std::size_t>(write_xml_text(out.data() + at, bytes) - out.data()));
}

std::string xml_text(std::string_view bytes) {
    std::string out;
    append_xml_text(out, bytes);
    return out;
}

}  // namespace text
