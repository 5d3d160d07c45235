#include "plc/item_read.h"

#include <algorithm>
#include <array>

#include "plc/wire_checks.h"

namespace plc {

namespace {

int area_code(Area area) {
    switch (area) {
        case Area::Input: return S7AreaPE;
        case Area::Output: return S7AreaPA;
        case Area::Merker: return S7AreaMK;
        case Area::DataBlock: break;
    }
    return S7AreaDB;
}

bool addressable(const ReadItem& item) {
    return item.bytes > 0 && item.start <= INT32_MAX &&
           window_addressable(static_cast<std::int32_t>(item.start), static_cast<int>(item.bytes)) &&
           (item.area != Area::DataBlock || block_addressable(item.block));
}

// A request being packed: its pieces and the size of its reply so far.
struct Packing {
    ItemRequest pieces;
    std::int64_t reply = reply_head_bytes;
    bool last_odd = false;  // the last piece's data is padded once another follows
};

}  // namespace

std::vector<ItemRequest> pack_requests(std::span<const ReadItem> items, int pdu) {
    std::vector<ItemRequest> requests;
    Packing now;
    const auto close = [&] {
        if (!now.pieces.empty()) requests.push_back(std::move(now.pieces));
        now = Packing{};
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Not asked for: no piece.
        if (!addressable(items[i])) continue;
        std::int64_t from = 0;
        while (from < items[i].bytes) {
            const std::int64_t count = static_cast<std::int64_t>(now.pieces.size());
            const bool room_for_item =
                now.pieces.size() < max_request_items && request_head_bytes + request_item_bytes * (count + 1) <= pdu;
            const std::int64_t room = pdu - now.reply - (now.last_odd ? 1 : 0) - reply_item_head_bytes;
            const std::int64_t left = items[i].bytes - from;
            // An item that fits a request alone goes whole into the next one,
            // so that its values come from one reply. A larger one is read in
            // parts of whole words; the rest goes to the next request.
            const bool fits_alone = reply_head_bytes + reply_item_head_bytes + items[i].bytes <= pdu;
            const std::int64_t take = left <= room ? left : fits_alone ? 0 : room - room % 2;
            if (!room_for_item || take <= 0) {
                if (now.pieces.empty()) return {};
                close();
                continue;
            }
            now.reply += (now.last_odd ? 1 : 0) + reply_item_head_bytes + take;
            now.last_odd = take % 2 != 0;
            now.pieces.push_back({i, from, take});
            from += take;
        }
    }
    close();
    return requests;
}

ItemsReply read_items(const Client& client, std::span<const ReadItem> items, const std::vector<ItemRequest>& requests) {
    static std::array<Destination, max_request_items> destinations;
    ItemsReply reply;
    reply.item_results.assign(items.size(), 0);
    reply.bytes.resize(items.size());
    bool asked_for = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (addressable(items[i]))
            reply.bytes[i].assign(static_cast<std::size_t>(items[i].bytes), 0);
        else
            reply.item_results[i] = errCliAddressOutOfRange;
        asked_for = asked_for || addressable(items[i]);
    }
    // No request for items that are there to ask for: a PDU too small for
    // any. The read fails as the controller would, rather than show zeros.
    if (requests.empty() && asked_for) {
        reply.result = errCliSizeOverPDU;
        return reply;
    }
    for (const ItemRequest& request : requests) {
        std::array<TS7DataItem, max_request_items> asked{};
        for (std::size_t k = 0; k < request.size(); ++k) {
            const ItemPiece& piece = request[k];
            const ReadItem& item = items[piece.item];
            asked[k] = {area_code(item.area),
                        S7WLByte,
                        0,
                        item.area == Area::DataBlock ? item.block : 0,
                        static_cast<int>(item.start + piece.from),
                        static_cast<int>(piece.bytes),
                        destinations[k].data()};
            set_guard(destinations[k], static_cast<std::size_t>(piece.bytes));
        }
        reply.result = Cli_ReadMultiVars(client.handle(), asked.data(), static_cast<int>(request.size()));
        for (std::size_t k = 0; k < request.size() && reply.result == 0; ++k)
            if (!guard_intact(destinations[k], static_cast<std::size_t>(request[k].bytes)))
                reply.result = errCliInvalidPlcAnswer;
        if (reply.result != 0) return reply;
        for (std::size_t k = 0; k < request.size(); ++k) {
            const ItemPiece& piece = request[k];
            int& result = reply.item_results[piece.item];
            // A part that fails keeps its item failed, whatever later parts answer.
            if (result == 0) result = asked[k].Result;
            if (asked[k].Result == 0)
                std::copy_n(destinations[k].begin(), piece.bytes,
                            reply.bytes[piece.item].begin() + static_cast<std::ptrdiff_t>(piece.from));
        }
    }
    return reply;
}

}  // namespace plc
