// Bytes to hex text and dump lines; hex text to word values, units and names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "report/sensor_output.h"
#include "report/trace_log.h"

namespace report {

// The hex text of the bytes (two digits each, no separators); the bytes are
// traced, 16 to a line.
std::string dump(TraceLog& log, std::span<const std::uint8_t> bytes);

// The "DMP " lines of a dump, without time stamps.
std::string dump_line_text(std::span<const std::uint8_t> bytes);

// Four hex digits (after an optional "$") to 0..65535; 0 for any other length.
int hex_word_parse(std::string_view text);

enum class ValueType { Int, Bcd, Word, DInt, DWord, Real };

struct ValueTypeRow {
    ValueType type;
    std::string_view name;  // after ";" in a name text or "," in the parameter line; the unit without a unit text
    int bytes;              // 2: the word alone; 4: the word and the next, most significant first
    ValueShape shape;
};

// Every value type a word can be read as. The order is the precedence: of
// several type parts in a name text the one of the later row wins, wherever
// it stands; so does the later row among several overrides, except that an
// override followed by a comma wins over every one followed by a blank.
inline constexpr std::array<ValueTypeRow, 6> value_types{{
    {ValueType::Int, "Int", 2, ValueShape::Word16},  // signed 16 bits, shown negative from 32768 on
    {ValueType::Bcd, "Bcd", 2, ValueShape::Word16},  // four BCD digits, -1 for a digit A-F
    {ValueType::Word, "Word", 2, ValueShape::Whole},
    {ValueType::DInt, "DInt", 4, ValueShape::Whole},
    {ValueType::DWord, "DWord", 4, ValueShape::Whole},
    {ValueType::Real, "Real", 4, ValueShape::Float},  // IEEE 754 single precision
}};

const ValueTypeRow& row_of(ValueType type);

struct WordType {
    ValueType type = ValueType::Int;
    bool overridden = false;  // by the parameter line: the unit is then the type's name
};

// The type override of the parameter line, if it has one.
std::optional<ValueType> override_type(std::string_view parameter_line);
// The type the type part of a word line's name text gives; Int without one.
// A data-block word line counts only a type part that ends its name text and
// is none of Int and Bcd (those were never read from it, and still are not).
ValueType named_type(std::string_view name_text, bool data_block = false);

// The type a word is read as: the override, else its name text's.
WordType word_type(std::string_view name_text, std::optional<ValueType> override, bool data_block = false);
WordType word_type(std::string_view name_text, std::string_view parameter_line, bool data_block = false);

struct DecodedWord {
    // Int and Word 0..65535, Bcd -1..9999, DInt and DWord their 32 bits as
    // signed and unsigned, Real its 32 bits unsigned.
    std::int64_t value = 0;
    std::string unit;
    std::string display_name;
    ValueType type = ValueType::Int;
    std::string value_text;  // as a channel shows it (an Int before the 16-bit sign)
    bool finite = true;      // false for a Real that is NaN or infinite: no channel shows it
};

// The word whose first hex digit stands at hex_position (1-based) in hex_text,
// typed by its name text and by the parameter line's override.
DecodedWord decode_word(std::string_view name_text, std::string_view parameter_line, std::int64_t hex_position,
                        std::string_view hex_text);
// The same with its type already known; hex digits beyond the text read 0.
DecodedWord decode_word(std::string_view name_text, WordType type, std::int64_t hex_position,
                        std::string_view hex_text);

// The shortest decimal that reads back as the same float, with a dot and no
// exponent: 21.5 gives "21.5", 21 gives "21.0". Not for NaN or infinities.
std::string real_text(float value);

}  // namespace report
