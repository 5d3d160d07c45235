// Every check this program makes on what it asks the controller and on what
// comes back, before Snap7 sends or after it received. (What Snap7 itself
// must check inside a reply lives in our patches to it; the README's hazard
// table lists both.)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace plc {

// --- What is asked ---

// The remote TSAP holds the rack in 3 bits and the slot in 5: larger values
// would spill into the connection type and reach another station.
inline constexpr std::int32_t max_rack = 7;
inline constexpr std::int32_t max_slot = 31;

enum class RackSlot { Fits, RackOutside, SlotOutside };
RackSlot check_rack_slot(std::int32_t rack, std::int32_t slot);

// A negative amount would reach the controller as a request for up to 65534
// bytes; nothing is walked for it anyway, so none is asked for.
int amount_to_ask(std::int64_t byte_count);

// The request carries bit addresses in 24 bits: Snap7 would send a start
// outside them wrapped around, and the controller would answer with the bytes
// of another address.
bool window_addressable(std::int32_t start_address, int amount);

// The request carries the block number in 16 bits: Snap7 would cut a larger
// one and read another block under this one's name.
bool block_addressable(std::int32_t data_block);

// The size of the reply to the six-item read of byte_count bytes per area:
// header and parameters, then per item 4 bytes and its data, an odd amount
// padded to even but for the last item's.
std::int64_t reply_size(std::int64_t byte_count);

// The most bytes per area of one request whose reply fits the negotiated PDU,
// whole words only; 0 when not even one word fits.
std::int64_t part_size(int pdu);

// Bytes per area of each request when the reply to one request of byte_count
// bytes would not fit the PDU; 0 for one request (also when not even one
// word fits a request: the controller refuses that as it would the whole).
std::int64_t part_bytes(int pdu, std::int64_t byte_count);

// --- What comes back ---

// A reply item that carries more than was asked writes into the bytes just
// behind the amount asked. Such a reply does not answer this request, and
// Snap7 takes the items after it from wherever the claimed lengths lead, past
// the end of the reply, so none of them is shown. A genuine reply never
// touches these bytes; an overrun that writes exactly their values goes
// unnoticed.
inline constexpr std::size_t guard_size = 16;

// Snap7 copies as many bytes as the reply's item says it carries, up to
// 65535, without comparing them with the amount asked for; every destination
// can take that much, so no reply can write past it.
inline constexpr std::size_t destination_size = 65536;
using Destination = std::array<std::uint8_t, destination_size>;

// Sets and checks the guard behind the asked bytes of a destination.
void set_guard(Destination& destination, std::size_t asked);
bool guard_intact(const Destination& destination, std::size_t asked);

}  // namespace plc
