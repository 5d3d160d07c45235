// The grammar of a profile's address lines, one line at a time and without
// the file: word lines "* EW0: Name;unit;Type;setting;...", "* AW4: ...",
// "* MW10: ...", "* DB10.DBW4: ...", and bit lines "* E0.3: ...",
// "* A4.0: ...", "* M10.7: ...", "* DB10.DBX2.1: ..." (S7 notation: the byte
// address, a dot and the bit 0 to 7). A line the selection takes becomes one
// record; the channel plan reads the records, never the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plc/areas.h"
#include "values/presentation.h"
#include "values/value_types.h"

namespace profile {

// One address line as its channel shows it.
struct ProfileLine {
    plc::Area area = plc::Area::Input;
    std::int64_t offset = 0;  // of its byte in the window the selection reads
    int bit = -1;             // 0 to 7: a bit line; -1: a word line
    std::string text;         // after "address: ", as the line writes it, at most 99 characters
    std::string name;         // the text up to its first ";"
    // The text between its first ";" and the next; none without a ";".
    std::optional<std::string> unit;
    values::ValueType type = values::ValueType::Int;   // a word line's type part
    std::optional<values::Presentation> presentation;  // what its settings make of the value; none without
    std::vector<std::string> tags;                     // ";tag=NAME": what "Lines,Tag=" selects it by
    std::int32_t block = 0;                            // a data-block line's block (read by "Lines")
};

// The filter's view of a line: a data-block line reads as its area's other
// lines do, "* DB10.DBW4: x" as "* DW4: x", "* DB10.DBX2.1: x" as "* DX2.1: x".
std::string working_form(const std::string& line);

// Where a failure stands, for its message: "profile line 2, SPS-Rack...:".
std::string where(int line_number, std::string_view part);

// The text after "address: " of the filter's view, at most 99 characters.
std::string name_text(std::string_view working);

// The whole text after "address: " (after "DB10.DBW0: " on a data-block
// line), without the cut of a name's 99 characters: the settings come from it.
std::string_view whole_name_text(const std::string& line, const std::string& working);

// The word address of a word line in its filter's view ("* EW12: ..." gives
// 12); throws ParseFailure, naming the line, when it does not parse.
std::int64_t word_address(const std::string& working, int line_number);

// The block number of a data-block line; throws ParseFailure, naming the
// line, when it does not parse.
std::int32_t block_number(const std::string& line, int line_number);

// The type a word line's name text gives by its type part; Int without one.
// A type part counts when a blank, the end, or ";" and a setting follows it;
// the later row of the type table wins. A data-block word line counts only a
// type part that ends its name text, its settings aside, and not one of the
// types that were read before data-block lines had types (rows word_lines_only).
values::ValueType named_type(std::string_view name_text, bool data_block = false);

// A word or bit line's record from its name text and the settings of its
// whole text (none without one); a word line with settings takes its type
// from that text too. Throws ParseFailure, naming the line and the part, on
// a bad setting.
ProfileLine word_line(plc::Area area, std::int64_t offset, std::string_view name_text, std::string_view whole_text = {},
                      int line_number = 0);
ProfileLine bit_line(plc::Area area, std::int64_t offset, int bit, std::string_view name_text,
                     std::string_view whole_text = {}, int line_number = 0);

// The unit of a bit channel whose line gives none (or an empty one).
inline constexpr std::string_view bit_unit = "Bool";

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

// The address of a bit line in its filter's view: prefix, decimal digits, a
// dot, and up to the first ":" the bit. Nothing for a line that does not
// begin with prefix, digits and a dot: no bit line.
std::optional<BitAddress> bit_address(std::string_view working, std::string_view prefix);

// Throws ParseFailure, naming the line and what is wrong with its address,
// for an address with a fault.
void check_bit_address(const BitAddress& address, std::string_view line, int line_number);

}  // namespace profile
