/*
 * Reads the address of a bit line, turns its faults into message text, and splits a bit line's
 * name text into the shown name and its unit.
 */
#include "settings/bit_lines.h"

#include <algorithm>

#include "text/text.h"

namespace settings {

std::optional<BitAddress> bit_address(std::string_view working, std::string_view prefix) {
    if (!working.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = working.substr(prefix.size());
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    // Nothing is returned unless digits follow the prefix and a dot follows them. After the
    // prefix, "10.7: x" passes, while "10: x" and ".3" do not.
    if (digits == 0 || digits == rest.size() || rest[digits] != '.') return std::nullopt;

    BitAddress address;
    std::int32_t byte = 0;
    // The byte text is all decimal digits, so this fails only when the number overflows the
    // integer.
    if (!text::try_parse_integer(rest.substr(0, digits), byte)) {
        address.fault = BitFault::ByteDoesNotParse;
        return address;
    }
    address.byte = byte;
    // As a word line's address, the bit runs to the first ":"; a line without
    // one has no bit number.
    const std::size_t colon = rest.find(':', digits);
    // For rest "10.7: x", digits is 2 and the colon is at 4, so the bit text is "7". A line with
    // no colon leaves the bit text empty, and empty text does not parse.
    const std::string_view bit_text =
        colon == std::string_view::npos ? std::string_view() : rest.substr(digits + 1, colon - digits - 1);
    std::int32_t bit = 0;
    if (!text::try_parse_integer(bit_text, bit)) {
        address.fault = BitFault::BitDoesNotParse;
    } else if (bit < 0 || bit > 7) {
        address.fault = BitFault::BitOutsideRange;
    } else {
        address.bit = bit;
    }
    return address;
}

std::string_view fault_text(BitFault fault) {
    switch (fault) {
        case BitFault::None: break;
        case BitFault::ByteDoesNotParse: return "a byte address that does not parse";
        case BitFault::BitDoesNotParse: return "a bit number that does not parse";
        case BitFault::BitOutsideRange: return "bit outside 0 to 7";
    }
    // Only None reaches this point, and it gives empty text.
    return "";
}

std::string written_address(std::string_view line) {
    const int colon = text::position_of(":", line);
    // position_of counts from 1. In "* DB10.DBX2.8: x" the colon is at 14, so the 11 characters
    // starting at the third give "DB10.DBX2.8".
    return colon > 0 ? text::copy(line, 3, std::min(colon - 3, 99)) : text::tail_up_to_99(line, 3);
}

void bit_name_and_unit(std::string_view name_text, std::string& display, std::string& unit) {
    // "Pump running;V;x" gives "Pump running" and "V". With no unit part, or an empty one,
    // bit_unit is used.
    const std::size_t semicolon = name_text.find(';');
    display = std::string(name_text.substr(0, semicolon));
    unit.clear();
    if (semicolon != std::string_view::npos) {
        const std::string_view rest = name_text.substr(semicolon + 1);
        unit = std::string(rest.substr(0, rest.find(';')));
    }
    if (unit.empty()) unit = bit_unit;
}

}  // namespace settings
