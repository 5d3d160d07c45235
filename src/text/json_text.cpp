#include "text/json_text.h"

#include "text/text_decoding.h"

namespace text {

namespace {

// Printable ASCII other than the two JSON escapes stands for itself.
bool plain(char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

void append_escape(std::string& out, char32_t c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
    }
    constexpr char hex[] = "0123456789abcdef";
    out += "\\u00";
    out += hex[(c >> 4) & 0xF];
    out += hex[c & 0xF];
}

}  // namespace

void append_json_string(std::string& out, std::string_view bytes) {
    out += '"';
    while (!bytes.empty()) {
        std::size_t run = 0;
        while (run < bytes.size() && plain(bytes[run])) ++run;
        out.append(bytes.substr(0, run));
        bytes.remove_prefix(run);
        if (bytes.empty()) break;
        const char32_t c = text::take_character(bytes);
        if (c < 0x20 || c == '"' || c == '\\') {
            append_escape(out, c);
        } else {
            char utf8[text::utf8_most];
            out.append(utf8, text::put_utf8(utf8, c));
        }
    }
    out += '"';
}

std::string json_string(std::string_view bytes) {
    std::string out;
    append_json_string(out, bytes);
    return out;
}

}  // namespace text
