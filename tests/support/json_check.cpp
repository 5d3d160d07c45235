#include "support/json_check.h"

#include <cctype>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

#include "support/utf8_check.h"

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    void document() {
        blanks();
        value(0);
        blanks();
        if (at_ < text_.size()) fail("text after the value");
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(what + " at byte " + std::to_string(at_));
    }
    bool more() const { return at_ < text_.size(); }
    char peek() const { return more() ? text_[at_] : '\0'; }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++at_;
    }
    void blanks() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++at_;
    }
    void literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) fail("not a value");
        at_ += word.size();
    }

    void value(int depth) {
        if (depth > 64) fail("nested too deep");
        switch (peek()) {
            case '{': object(depth); break;
            case '[': array(depth); break;
            case '"': string(); break;
            case 't': literal("true"); break;
            case 'f': literal("false"); break;
            case 'n': literal("null"); break;
            default: number();
        }
    }

    void object(int depth) {
        expect('{');
        blanks();
        std::set<std::string> names;
        if (peek() == '}') {
            ++at_;
            return;
        }
        for (;;) {
            blanks();
            const std::size_t name_at = at_;
            string();
            if (!names.insert(std::string(text_.substr(name_at, at_ - name_at))).second) fail("a name twice");
            blanks();
            expect(':');
            blanks();
            value(depth + 1);
            blanks();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            expect('}');
            return;
        }
    }

    void array(int depth) {
        expect('[');
        blanks();
        if (peek() == ']') {
            ++at_;
            return;
        }
        for (;;) {
            blanks();
            value(depth + 1);
            blanks();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            expect(']');
            return;
        }
    }

    void digits() {
        if (!std::isdigit(static_cast<unsigned char>(peek()))) fail("expected a digit");
        while (std::isdigit(static_cast<unsigned char>(peek()))) ++at_;
    }

    void number() {
        if (peek() != '-' && !std::isdigit(static_cast<unsigned char>(peek()))) fail("not a value");
        if (peek() == '-') ++at_;
        if (peek() == '0') {
            ++at_;
        } else {
            digits();
        }
        if (peek() == '.') {
            ++at_;
            digits();
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-') ++at_;
            digits();
        }
    }

    void string() {
        expect('"');
        for (;;) {
            if (!more()) fail("string without its end");
            const auto c = static_cast<std::uint8_t>(text_[at_]);
            if (c == '"') {
                ++at_;
                return;
            }
            if (c < 0x20) fail("control character in a string");
            if (c == '\\') {
                ++at_;
                const char e = peek();
                if (e == 'u') {
                    ++at_;
                    for (int i = 0; i < 4; ++i) {
                        if (!std::isxdigit(static_cast<unsigned char>(peek()))) fail("bad \\u escape");
                        ++at_;
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos && e != '\0') {
                    ++at_;
                } else {
                    fail("bad escape");
                }
                continue;
            }
            if (c < 0x80) {
                ++at_;
                continue;
            }
            utf8();
        }
    }

    // One well-formed UTF-8 sequence: no overlong form, no surrogate.
    void utf8() {
        const std::size_t length = utf8_sequence_length(text_, at_);
        if (length == 0) fail("no UTF-8");
        at_ += length;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::string json_problem(std::string_view text) {
    try {
        Reader(text).document();
        return "";
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}
