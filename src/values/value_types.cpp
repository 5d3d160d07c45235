#include "values/value_types.h"

#include <bit>
#include <cmath>

namespace values {

namespace {

std::uint64_t byte_at(std::span<const std::uint8_t> bytes, std::int64_t at) {
    return at >= 0 && at < static_cast<std::int64_t>(bytes.size()) ? bytes[static_cast<std::size_t>(at)] : 0;
}

// Most significant byte first, as the controller stores it.
std::uint64_t big_endian(std::span<const std::uint8_t> bytes, std::int64_t offset, int count) {
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v = v << 8 | byte_at(bytes, offset + i);
    return v;
}

// Four BCD digits; -1 when one of them is A-F.
std::int64_t bcd(std::uint64_t word) {
    std::int64_t v = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const std::uint64_t digit = word >> shift & 0xF;
        if (digit > 9) return -1;
        v = v * 10 + static_cast<std::int64_t>(digit);
    }
    return v;
}

}  // namespace

const ValueTypeRow& row_of(ValueType type) {
    for (const ValueTypeRow& row : value_types)
        if (row.type == type) return row;
    return value_types[0];
}

const ValueTypeRow* find_type(std::string_view name) {
    for (const ValueTypeRow& row : value_types)
        if (row.name == name) return &row;
    return nullptr;
}

bool is_floating(const Value& value) {
    return std::holds_alternative<float>(value) || std::holds_alternative<double>(value);
}

double number_of(const Value& value) {
    return std::visit([](auto v) { return static_cast<double>(v); }, value);
}

bool is_finite(const Value& value) {
    if (const float* f = std::get_if<float>(&value)) return std::isfinite(*f);
    if (const double* d = std::get_if<double>(&value)) return std::isfinite(*d);
    return true;
}

Value decode_bit(std::span<const std::uint8_t> bytes, std::int64_t offset, int bit) {
    return std::int64_t{static_cast<std::int64_t>(big_endian(bytes, offset, 1) >> bit & 1u)};
}

Value decode_value(std::span<const std::uint8_t> bytes, std::int64_t offset, ValueType type) {
    return row_of(type).decode(bytes, offset);
}

namespace decoders {

Value int16(std::span<const std::uint8_t> bytes, std::int64_t offset) {
    return std::int64_t{static_cast<std::int16_t>(big_endian(bytes, offset, 2))};
}

Value bcd16(std::span<const std::uint8_t> bytes, std::int64_t offset) { return bcd(big_endian(bytes, offset, 2)); }

Value uint16(std::span<const std::uint8_t> bytes, std::int64_t offset) { return big_endian(bytes, offset, 2); }

Value int32(std::span<const std::uint8_t> bytes, std::int64_t offset) {
    return std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(big_endian(bytes, offset, 4)))};
}

Value uint32(std::span<const std::uint8_t> bytes, std::int64_t offset) { return big_endian(bytes, offset, 4); }

Value float32(std::span<const std::uint8_t> bytes, std::int64_t offset) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(big_endian(bytes, offset, 4)));
}

Value int64(std::span<const std::uint8_t> bytes, std::int64_t offset) {
    return static_cast<std::int64_t>(big_endian(bytes, offset, 8));
}

Value uint64(std::span<const std::uint8_t> bytes, std::int64_t offset) { return big_endian(bytes, offset, 8); }

Value float64(std::span<const std::uint8_t> bytes, std::int64_t offset) {
    return std::bit_cast<double>(big_endian(bytes, offset, 8));
}

}  // namespace decoders

}  // namespace values
