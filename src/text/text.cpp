#include "text/text.h"

#include <charconv>

#include "text/failure.h"

namespace text {

int position_of(std::string_view x, std::string_view s) {
    if (x.empty() || s.empty()) return 0;
    const auto at = s.find(x);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string copy_at_position(std::string_view s, std::int64_t p, std::int64_t n) {
    if (p < 1) p = 1;
    const auto size = static_cast<std::int64_t>(s.size());
    if (n <= 0 || p > size) return {};
    const std::int64_t left = size - (p - 1);
    return std::string(s.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n < left ? n : left)));
}

std::string tail_up_to_99(std::string_view s, std::int64_t p) { return copy_at_position(s, p, 99); }

std::string trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return std::string(s.substr(b, e - b));
}

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool try_parse_integer(std::string_view s, std::int32_t& value) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::string_view rest = s.substr(i);
    std::size_t digits_at = 0;
    bool hex = false;
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hex = true;
        digits_at = 2;
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        hex = true;
        digits_at = 1;
    }
    const std::string_view digits = rest.substr(digits_at);
    if (digits.empty()) return false;
    if (hex) {
        // Up to eight significant digits, read as a 32-bit pattern.
        std::uint32_t v = 0;
        int significant = 0;
        for (char c : digits) {
            const int d = hex_digit(c);
            if (d < 0) return false;
            if (significant > 0 || d != 0) ++significant;
            if (significant > 8) return false;
            v = (v << 4) | static_cast<std::uint32_t>(d);
        }
        if (negative) v = 0u - v;
        value = static_cast<std::int32_t>(v);
        return true;
    }
    std::int64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::int32_t parse_integer(std::string_view s, std::string_view where) {
    std::int32_t v = 0;
    if (!try_parse_integer(s, v)) throw ParseFailure(std::string(s), std::string(where));
    return v;
}

std::string decimal_text(std::int64_t v) { return std::to_string(v); }

std::string hex_pair(std::uint8_t b) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[b >> 4], digits[b & 15]};
}

void append_two_digits(std::string& out, int v) {
    if (v < 0 || v > 99) v = 0;
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}

}  // namespace text

namespace text {

std::optional<double> decimal_value(std::string_view s) {
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    const char* const body = p;
    // Up to 19 digits fit the mantissa; more go the long way.
    std::uint64_t mantissa = 0;
    const auto digits = [&] {
        const char* const from = p;
        for (; p != end && static_cast<unsigned char>(*p - '0') <= 9; ++p)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        return p - from;
    };
    const std::ptrdiff_t whole = digits();
    if (whole == 0) return std::nullopt;
    std::ptrdiff_t places = 0;
    if (p != end && *p == '.') {
        ++p;
        places = digits();
        if (places == 0) return std::nullopt;
    }
    if (p != end) return std::nullopt;
    // With up to 15 significant digits both numbers of the division are
    // exact, so the quotient is the nearest double.
    if (whole + places <= 19 && mantissa < 1'000'000'000'000'000) {
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double value = static_cast<double>(mantissa) / powers[places];
        return negative ? -value : value;
    }
    double value = 0;
    const auto [stop, error] = std::from_chars(body, end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace text
