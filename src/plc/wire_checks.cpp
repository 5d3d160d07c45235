#include "plc/wire_checks.h"

#include "plc/areas.h"
#include "plc/frame_sizes.h"

namespace plc {

namespace {

constexpr std::int64_t max_byte_address = (1 << 21) - 1;
constexpr std::int32_t max_block_number = 65535;

constexpr std::int64_t word_bytes = 2;

std::uint8_t guard_byte(std::size_t i) { return static_cast<std::uint8_t>(0xA5 ^ (i * 0x3B)); }

}  // namespace

RackSlot check_rack_slot(std::int32_t rack, std::int32_t slot) {
    if (rack < 0 || rack > max_rack) return RackSlot::RackOutside;
    if (slot < 0 || slot > max_slot) return RackSlot::SlotOutside;
    return RackSlot::Fits;
}

int amount_to_ask(std::int64_t byte_count) { return static_cast<int>(byte_count < 0 ? 0 : byte_count); }

bool window_addressable(std::int32_t start_address, int amount) {
    return start_address >= 0 && start_address + std::int64_t{amount} <= max_byte_address + 1;
}

bool block_addressable(std::int32_t data_block) { return data_block >= 0 && data_block <= max_block_number; }

std::int64_t reply_size(std::int64_t byte_count) {
    const std::int64_t area = byte_count < 0 ? 0 : byte_count;
    const std::int64_t padded = area + area % 2;
    // Inputs, outputs, merkers padded; timer and counter two bytes each; the
    // data block last, as it is.
    return reply_head_bytes + item_count * reply_item_head_bytes + 3 * padded + 2 * 2 + area;
}

std::int64_t part_size(int pdu) {
    const std::int64_t fixed = reply_size(0);
    if (pdu < fixed) return 0;
    // Four areas of the same even amount share what the fixed part leaves.
    const std::int64_t per_area = (pdu - fixed) / 4;
    return per_area - per_area % word_bytes;
}

std::int64_t part_bytes(int pdu, std::int64_t byte_count) {
    const std::int64_t part = part_size(pdu);
    if (reply_size(byte_count) <= pdu || part == 0) return 0;
    return part;
}

void set_guard(Destination& destination, std::size_t asked) {
    for (std::size_t i = 0; i < guard_size; ++i) destination[asked + i] = guard_byte(i);
}

bool guard_intact(const Destination& destination, std::size_t asked) {
    for (std::size_t i = 0; i < guard_size; ++i)
        if (destination[asked + i] != guard_byte(i)) return false;
    return true;
}

}  // namespace plc
