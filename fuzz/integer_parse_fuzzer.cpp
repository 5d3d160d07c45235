// The integer parse over arbitrary text. Properties: the throwing and the
// non-throwing parse agree; a parsed value's decimal text parses back to it;
// leading blanks change nothing and a trailing blank fails; and the result
// matches an independent reading of the grammar built on std::from_chars.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/failure.h"
#include "text/text.h"

namespace {

bool is_decimal(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_decimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Blanks, an optional sign, then "$", "x", "X", "0x" or "0X" and up to eight
// significant hexadecimal digits (a 32-bit pattern), or decimal digits within
// the signed 32-bit range.
bool reference_parse(std::string_view s, std::int32_t& value) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string_view rest = s.substr(i);
    bool hex = false;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hex = true;
        rest.remove_prefix(2);
    } else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
        hex = true;
        rest.remove_prefix(1);
    }
    if (rest.empty()) return false;
    for (char c : rest)
        if (!(hex ? is_hex(c) : is_decimal(c))) return false;
    while (rest.size() > 1 && rest.front() == '0') rest.remove_prefix(1);
    if (hex) {
        if (rest.size() > 8) return false;
        std::uint32_t v = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), v, 16);
        value = static_cast<std::int32_t>(negative ? 0u - v : v);
        return true;
    }
    if (rest.size() > 10) return false;
    std::int64_t v = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), v, 10);
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool parses(const std::string& s, std::int32_t& value) { return text::try_parse_integer(s, value); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string s(reinterpret_cast<const char*>(data), size);

    std::int32_t value = 0;
    const bool ok = text::try_parse_integer(s, value);

    bool threw = false;
    std::int32_t thrown_value = 0;
    try {
        thrown_value = text::parse_integer(s, "fuzz input");
    } catch (const ParseFailure& failure) {
        threw = true;
        FUZZ_CHECK(failure.text() == s && failure.where() == "fuzz input");
    }
    FUZZ_CHECK(threw == !ok);

    std::int32_t expected = 0;
    const bool expected_ok = reference_parse(s, expected);
    FUZZ_CHECK(ok == expected_ok);

    std::int32_t again = 0;
    if (!ok) {
        FUZZ_CHECK(!parses(" " + s, again));
        return 0;
    }
    FUZZ_CHECK(thrown_value == value);
    FUZZ_CHECK(value == expected);

    const std::string decimal = text::decimal_text(value);
    FUZZ_CHECK(parses(decimal, again) && again == value);
    FUZZ_CHECK(parses("  " + s, again) && again == value);
    FUZZ_CHECK(!parses(s + " ", again));
    return 0;
}
