// A Snap7 client for reading a simulator back, as the sensor reads a controller.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plc/snap7_api.h"

namespace simtest {

// Snap7's client results for an item the server refused.
inline constexpr int item_not_available = 0x00C00000;
inline constexpr int address_out_of_range = errCliAddressOutOfRange;
// Snap7's client result for a read the server refused as a whole: its reply
// would not fit the PDU.
inline constexpr int size_over_pdu = 0x00700000;

// Destination bytes are pre-filled with this, to see what a read wrote.
inline constexpr std::uint8_t untouched = 0xEE;
inline constexpr std::size_t destination_size = 256;

class Client {
public:
    Client() : handle_(Cli_Create()) {}
    ~Client() {
        Cli_Disconnect(handle_);
        Cli_Destroy(handle_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    int connect(const std::string& address) { return Cli_ConnectTo(handle_, address.c_str(), 0, 2); }
    S7Object handle() const { return handle_; }

private:
    S7Object handle_;
};

struct Item {
    int area;
    int db;
    int start;
    int amount;
    int result = -1;
    std::array<std::uint8_t, destination_size> bytes{};

    std::vector<std::uint8_t> first(std::size_t n) const {
        return {bytes.begin(), bytes.begin() + static_cast<long>(n)};
    }
};

// Reads the items with one multi-variable request; returns the call's result.
inline int read(Client& client, std::vector<Item>& items) {
    std::vector<TS7DataItem> request;
    for (Item& item : items) {
        item.bytes.fill(untouched);
        const int word_length = item.area == S7AreaTM ? S7WLTimer : (item.area == S7AreaCT ? S7WLCounter : S7WLByte);
        request.push_back({item.area, word_length, 0, item.db, item.start, item.amount, item.bytes.data()});
    }
    const int result = Cli_ReadMultiVars(client.handle(), request.data(), static_cast<int>(request.size()));
    for (std::size_t i = 0; i < items.size(); ++i) items[i].result = request[i].Result;
    return result;
}

// One item alone: its result, or the call's when the call failed.
inline int read_one(Client& client, Item& item) {
    std::vector<Item> items{item};
    const int call = read(client, items);
    item = items[0];
    return call != 0 ? call : item.result;
}

// The sensor's request: inputs, outputs, merkers, timer 0, counter 0 and one
// data block, the four areas at the same start and amount.
inline std::vector<Item> sensor_items(int start, int amount, int db) {
    return {{S7AreaPE, 0, start, amount}, {S7AreaPA, 0, start, amount}, {S7AreaMK, 0, start, amount},
            {S7AreaTM, 0, 0, 1},          {S7AreaCT, 0, 0, 1},          {S7AreaDB, db, start, amount}};
}

}  // namespace simtest
