// The read of "Lines": items anywhere in the controller's areas and data
// blocks, in as few multi-variable requests as the negotiated PDU takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "plc/areas.h"
#include "plc/client.h"
#include "plc/frame_sizes.h"

namespace plc {

// Snap7 sends at most this many items in one request.
inline constexpr std::size_t max_request_items = 20;

// The most bytes of one item whose reply fits alone the PDU most controllers
// negotiate.
inline constexpr std::int64_t max_item_bytes = smallest_pdu - reply_head_bytes - reply_item_head_bytes;

struct ReadItem {
    Area area = Area::Input;
    std::int32_t block = 0;  // of a data block
    std::int64_t start = 0;  // its first byte
    std::int64_t bytes = 0;
};

// What one request asks of an item: bytes from its byte from on.
struct ItemPiece {
    std::size_t item = 0;
    std::int64_t from = 0;
    std::int64_t bytes = 0;
};
using ItemRequest = std::vector<ItemPiece>;

// The requests that read the items, in their order: at most
// max_request_items pieces each, the request and its reply within the PDU.
// An item whose reply alone would not fit is read in parts of whole words.
// Empty when the PDU cannot carry a word.
std::vector<ItemRequest> pack_requests(std::span<const ReadItem> items, int pdu);

struct ItemsReply {
    int result = 0;                 // of the calls: the first that failed
    std::vector<int> item_results;  // each item's: the first of its pieces that failed
    // What each item answered, as many bytes as it asked for.
    std::vector<std::vector<std::uint8_t>> bytes;
};

// The requests one after the other; a failed call ends the read. An item
// whose bytes or block a request cannot address is not asked for and reads
// as a failed item, like an address the controller does not have. No request
// at all for items that can be asked for (a PDU too small for any) fails the
// read as a reply too large would.
ItemsReply read_items(const Client& client, std::span<const ReadItem> items, const std::vector<ItemRequest>& requests);

}  // namespace plc
