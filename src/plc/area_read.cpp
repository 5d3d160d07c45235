#include "plc/area_read.h"

#include <algorithm>

#include "plc/wire_checks.h"

namespace plc {

AreaReply read_areas(const Client& client, const AreaRequest& request) {
    const int amount = amount_to_ask(request.byte_count);
    const bool addressable = window_addressable(request.start_address, amount);
    const int start = addressable ? request.start_address : 0;
    const int window = addressable ? amount : 0;
    const bool block_fits = block_addressable(request.data_block);
    const int block_window = block_fits ? window : 0;

    static std::array<Destination, item_count> destinations;
    // Bytes asked per item: a timer or a counter is two bytes. An item that
    // asks for nothing shows nothing, so what comes back for it is not checked.
    const auto bytes = static_cast<std::size_t>(window);
    const std::array<std::size_t, item_count> asked{bytes, bytes, bytes, 2, 2, static_cast<std::size_t>(block_window)};
    const int part =
        request.part_bytes > 0 && request.part_bytes < window ? static_cast<int>(request.part_bytes) : window;

    AreaReply reply;
    // One request for the whole window unless it is split; each request asks
    // the next part of every area into the same destinations, the timer and
    // the counter anew.
    int done = 0;
    do {
        const int amount_now = std::min(part, window - done);
        const int block_now = block_fits ? amount_now : 0;
        const auto at = static_cast<std::size_t>(done);
        std::array<TS7DataItem, item_count> items{{
            {S7AreaPE, S7WLByte, 0, 0, start + done, amount_now, destinations[Inputs].data() + at},
            {S7AreaPA, S7WLByte, 0, 0, start + done, amount_now, destinations[Outputs].data() + at},
            {S7AreaMK, S7WLByte, 0, 0, start + done, amount_now, destinations[Merkers].data() + at},
            {S7AreaTM, S7WLTimer, 0, 0, 0, 1, destinations[Timers].data()},
            {S7AreaCT, S7WLCounter, 0, 0, 0, 1, destinations[Counters].data()},
            {S7AreaDB, S7WLByte, 0, block_fits ? request.data_block : 0, start + done, block_now,
             destinations[DataBlock].data() + at},
        }};
        const auto now = static_cast<std::size_t>(amount_now);
        const std::array<std::size_t, item_count> end{at + now, at + now, at + now,
                                                      2,        2,        at + static_cast<std::size_t>(block_now)};
        for (int i = 0; i < item_count; ++i)
            if (asked[i] > 0) set_guard(destinations[i], end[i]);

        reply.result = Cli_ReadMultiVars(client.handle(), items.data(), item_count);
        for (int i = 0; i < item_count && reply.result == 0; ++i)
            if (asked[i] > 0 && !guard_intact(destinations[i], end[i])) reply.result = errCliInvalidPlcAnswer;
        // A part that fails keeps its item failed, whatever later parts answer.
        for (int i = 0; i < item_count; ++i)
            if (reply.item_results[i] == 0) reply.item_results[i] = items[i].Result;
        done += amount_now;
    } while (reply.result == 0 && done < window);
    for (int i = 0; i < item_count; ++i)
        reply.bytes[i] = std::span<const std::uint8_t>(destinations[i].data(), asked[i]);
    if (!addressable)
        for (Item item : {Inputs, Outputs, Merkers, DataBlock}) reply.item_results[item] = errCliAddressOutOfRange;
    if (!block_fits) reply.item_results[DataBlock] = errCliAddressOutOfRange;
    return reply;
}

}  // namespace plc
