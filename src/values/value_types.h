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

// A value as the controller's bytes give it: a whole number (signed or
// unsigned) or a floating-point number of the controller's precision (REAL
// single, LREAL double).
using Value = std::variant<std::int64_t, std::uint64_t, float, double>;

// A type's decoder: its value from the bytes, the first at offset; a byte the
// span does not hold reads 0.
using Decoder = Value (*)(std::span<const std::uint8_t> bytes, std::int64_t offset);

// The decoders of the rows below, one for each kind of bytes.
namespace decoders {
Value int16(std::span<const std::uint8_t> bytes, std::int64_t offset);
Value bcd16(std::span<const std::uint8_t> bytes, std::int64_t offset);
Value uint16(std::span<const std::uint8_t> bytes, std::int64_t offset);
Value int32(std::span<const std::uint8_t> bytes, std::int64_t offset);
Value uint32(std::span<const std::uint8_t> bytes, std::int64_t offset);
Value float32(std::span<const std::uint8_t> bytes, std::int64_t offset);
Value int64(std::span<const std::uint8_t> bytes, std::int64_t offset);
Value uint64(std::span<const std::uint8_t> bytes, std::int64_t offset);
Value float64(std::span<const std::uint8_t> bytes, std::int64_t offset);
}  // namespace decoders

struct ValueTypeRow {
    ValueType type;
    std::string_view name;  // after ";" in a name text or "," in the parameter line; the unit without a unit text
    int bytes;              // 2: the word alone; 4 or 8: the word and the next one or three, most significant first
    bool word_lines_only;   // a word line's type part names it; a data-block line's reads Int for it
    Decoder decode;
    // What the help says it is; empty: said together with the row before.
    std::string_view help;
};

// Every value type. The order is the precedence: of several type parts in a
// name text the one of the later row wins, wherever it stands; so does the
// later row among several overrides, except that an override followed by a
// comma wins over every one followed by a blank. A new type joins at the end,
// so that no line without its name reads otherwise; Int stays first, the type
// of a word line without a type part.
inline constexpr std::array<ValueTypeRow, 9> value_types{{
    {ValueType::Int, "Int", 2, true, decoders::int16, "16-bit signed"},
    {ValueType::Bcd, "Bcd", 2, true, decoders::bcd16, "BCD"},  // four digits, -1 for a digit A-F
    {ValueType::Word, "Word", 2, false, decoders::uint16, "16-bit unsigned"},
    {ValueType::DInt, "DInt", 4, false, decoders::int32, "32-bit signed or unsigned"},
    {ValueType::DWord, "DWord", 4, false, decoders::uint32, ""},
    {ValueType::Real, "Real", 4, false, decoders::float32, "32-bit float"},  // IEEE 754 single precision
    {ValueType::LInt, "LInt", 8, false, decoders::int64, "64-bit signed or unsigned"},
    {ValueType::ULInt, "ULInt", 8, false, decoders::uint64, ""},
    {ValueType::LReal, "LReal", 8, false, decoders::float64, "64-bit float"},  // IEEE 754 double precision
}};

const ValueTypeRow& row_of(ValueType type);
// The row of the type of that name; nullptr for none.
const ValueTypeRow* find_type(std::string_view name);

bool is_floating(const Value& value);
// The value as a double, for comparing it with limits and scaling it.
double number_of(const Value& value);
// False for a floating-point value that is NaN or infinite: no channel shows it.
bool is_finite(const Value& value);

// The value of the type at offset in bytes, by its row's decoder.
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
