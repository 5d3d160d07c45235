// Bit lines of a profile: "* E0.3: Pump running", "* A4.0: ...", "* M10.7: ...",
// "* DB10.DBX2.1: ..." (S7 notation: the byte address, a dot and the bit 0 to
// 7), with a unit and settings as a word line has them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

enum class BitFault {
    None,
    ByteDoesNotParse,  // beyond the integer range
    BitDoesNotParse,   // empty ("E0."), not a number, or no ":" after it
    BitOutsideRange,   // "E0.8", "E0.-1"
};

struct BitAddress {
    std::int64_t byte = 0;
    int bit = 0;
    BitFault fault = BitFault::None;
};

// The address of a bit line as the filter sees it (a data-block line in its
// "* DX" form): prefix, decimal digits, a dot, and up to the first ":" the bit.
// Nothing for a line that does not begin with prefix, digits and a dot: no
// bit line, passed over as before.
std::optional<BitAddress> bit_address(std::string_view working, std::string_view prefix);

std::string_view fault_text(BitFault fault);

// The address as the line writes it, for messages: from its third character
// up to its first ":" ("DB10.DBX2.8"), the rest of the line without one; at
// most 99 characters.
std::string written_address(std::string_view line);

// The unit of a bit channel whose line gives none.
inline constexpr std::string_view bit_unit = "Bool";

// The name after the address, and the unit: "Pump running;unit;..." gives
// both, a line without a unit part (or an empty one) the unit Bool.
void bit_name_and_unit(std::string_view name_text, std::string& display, std::string& unit);

}  // namespace settings
