// The value types a word can be read as, in one table, and a value typed from
// the bytes the controller sent.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

namespace values {

enum class ValueType { Int, Bcd, Word, DInt, DWord, Real, LInt, ULInt, LReal };

struct ValueTypeRow {
    ValueType type;
    std::string_view name;  // after ";" in a name text or "," in the parameter line; the unit without a unit text
    int bytes;              // 2: the word alone; 4 or 8: the word and the next one or three, most significant first
    bool word_lines_only;   // read from a word line before the other types existed, never from a data-block line
};

// Every value type. The order is the precedence: of several type parts in a
// name text the one of the later row wins, wherever it stands; so does the
// later row among several overrides, except that an override followed by a
// comma wins over every one followed by a blank. A new type joins at the end,
// so that no line without its name reads otherwise; Int stays first, the type
// of a word line without a type part.
inline constexpr std::array<ValueTypeRow, 9> value_types{{
    {ValueType::Int, "Int", 2, true},  // signed 16 bits
    {ValueType::Bcd, "Bcd", 2, true},  // four BCD digits, -1 for a digit A-F
    {ValueType::Word, "Word", 2, false},
    {ValueType::DInt, "DInt", 4, false},
    {ValueType::DWord, "DWord", 4, false},
    {ValueType::Real, "Real", 4, false},  // IEEE 754 single precision
    {ValueType::LInt, "LInt", 8, false},
    {ValueType::ULInt, "ULInt", 8, false},
    {ValueType::LReal, "LReal", 8, false},  // IEEE 754 double precision
}};

const ValueTypeRow& row_of(ValueType type);
// The row of the type of that name; nullptr for none.
const ValueTypeRow* find_type(std::string_view name);

// A value as the controller's bytes give it: a whole number (signed or
// unsigned) or a floating-point number of the controller's precision (REAL
// single, LREAL double).
using Value = std::variant<std::int64_t, std::uint64_t, float, double>;

bool is_floating(const Value& value);
// The value as a double, for comparing it with limits and scaling it.
double number_of(const Value& value);
// False for a floating-point value that is NaN or infinite: no channel shows it.
bool is_finite(const Value& value);

// The value of the type at offset in bytes; a byte the span does not hold
// reads 0.
Value decode_value(std::span<const std::uint8_t> bytes, std::int64_t offset, ValueType type);

// The bit (0 to 7) of the byte at offset: 0 or 1; a byte the span does not
// hold reads 0.
Value decode_bit(std::span<const std::uint8_t> bytes, std::int64_t offset, int bit);

// Calls found(row, following) for every type name that follows mark in
// text: ";Real" in a name text, ",Real" in the parameter line; following is
// the character after it, a blank at the end of the text. No type name
// begins another, so one mark is followed by one at most. A found that takes
// a third argument gets the index of the character after the name.
template <typename Found>
void for_each_type_part(std::string_view text, char mark, Found found) {
    for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + 1)) {
        const std::string_view rest = text.substr(at + 1);
        for (const ValueTypeRow& row : value_types) {
            if (!rest.starts_with(row.name)) continue;
            const char following = rest.size() > row.name.size() ? rest[row.name.size()] : ' ';
            if constexpr (std::is_invocable_v<Found, const ValueTypeRow&, char, std::size_t>)
                found(row, following, at + 1 + row.name.size());
            else
                found(row, following);
            break;
        }
    }
}

}  // namespace values
