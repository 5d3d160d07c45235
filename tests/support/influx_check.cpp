#include "support/influx_check.h"

#include <stdexcept>

#include "support/line_check.h"

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    InfluxPoint point() {
        InfluxPoint p;
        p.measurement = name(", ", "", "measurement");
        while (peek() == ',') {
            ++at_;
            std::string key = name("=", ", ", "tag key");
            expect('=');
            std::string value = name(", ", "=", "tag value");
            for (const auto& tag : p.tags)
                if (tag.first == key) fail("tag " + key + " twice");
            p.tags.emplace_back(std::move(key), std::move(value));
        }
        expect(' ');
        do {
            std::string key = name("=", ", ", "field key");
            expect('=');
            std::string value = field_value();
            for (const auto& field : p.fields)
                if (field.first == key) fail("field " + key + " twice");
            p.fields.emplace_back(std::move(key), std::move(value));
        } while (peek() == ',' && ++at_);
        if (at_ < line_.size()) {
            if (peek() == ' ') fail("a timestamp, or text after the fields");
            fail("text after the fields");
        }
        return p;
    }

private:
    char peek() const { return at_ < line_.size() ? line_[at_] : '\0'; }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "' at byte " + std::to_string(at_));
        ++at_;
    }

    // Up to an unescaped character of ends, unescaped as InfluxDB 1.6 does:
    // a character after a '\' is escaped, and only ',', '=' and a blank lose
    // the '\' ("a\\ b" is "a\ b"); an unescaped one of forbidden fails, and
    // so does a name ending in a backslash, which it refuses.
    std::string name(std::string_view ends, std::string_view forbidden, const char* what) {
        std::string out;
        while (at_ < line_.size()) {
            const char c = line_[at_];
            if (c == '\\' && at_ + 1 < line_.size()) {
                const bool unescaped = std::string_view(",= ").find(line_[at_ + 1]) != std::string_view::npos;
                out += unescaped ? line_[at_ + 1] : c;
                at_ += unescaped ? 2 : 1;
                continue;
            }
            if (ends.find(c) != std::string_view::npos) break;
            if (forbidden.find(c) != std::string_view::npos)
                fail(std::string("an unescaped '") + c + "' in a " + what + " at byte " + std::to_string(at_));
            out += c;
            ++at_;
        }
        if (out.empty()) fail(std::string("an empty ") + what + " at byte " + std::to_string(at_));
        if (out.back() == '\\')
            fail(std::string("a ") + what + " ending in a backslash at byte " + std::to_string(at_));
        return out;
    }

    std::string field_value() {
        if (peek() == '"') {
            std::string out = "\"";
            for (++at_;; ++at_) {
                if (at_ >= line_.size()) fail("a string without its closing quote");
                const char c = line_[at_];
                if (c == '"') break;
                if (c == '\\' && at_ + 1 < line_.size() && (line_[at_ + 1] == '"' || line_[at_ + 1] == '\\')) {
                    out += line_[++at_];
                    continue;
                }
                out += c;
            }
            ++at_;
            return out + "\"";
        }
        const std::size_t from = at_;
        while (at_ < line_.size() && line_[at_] != ',' && line_[at_] != ' ') ++at_;
        const std::string value(line_.substr(from, at_ - from));
        for (const char* word : {"t", "T", "true", "True", "TRUE", "f", "F", "false", "False", "FALSE"})
            if (value == word) return value;
        std::string_view number = value;
        const bool integer = number.ends_with('i'), unsigned_integer = number.ends_with('u');
        if (unsigned_integer) fail("field value '" + value + "' is an unsigned integer, which InfluxDB 1.x refuses");
        if (integer) number.remove_suffix(1);
        if (number.starts_with('-') && !unsigned_integer) number.remove_prefix(1);
        std::size_t i = 0, digits = 0;
        while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i, ++digits;
        if (!integer && !unsigned_integer && i < number.size() && number[i] == '.') {
            ++i;
            while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i, ++digits;
        }
        if (!integer && !unsigned_integer && digits > 0 && i < number.size() &&
            (number[i] == 'e' || number[i] == 'E')) {
            ++i;
            if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
            const std::size_t exponent_from = i;
            while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i;
            if (i == exponent_from) digits = 0;
        }
        if (digits == 0 || i != number.size()) fail("field value '" + value + "' is no number, boolean or string");
        return value;
    }

    std::string_view line_;
    std::size_t at_ = 0;
};

}  // namespace

std::string influx_problem(std::string_view text, std::vector<InfluxPoint>* points) {
    std::vector<InfluxPoint> read;
    const std::string problem = line_problem(text, [&read](std::string_view line) {
        if (line.empty()) fail("an empty line");
        if (line.starts_with('#')) fail("a comment");
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) fail("a control character");
        read.push_back(LineReader(line).point());
    });
    if (problem.empty() && points) *points = std::move(read);
    return problem;
}
