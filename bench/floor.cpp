// The benchmark's floor: only the Snap7 calls of one sensor run, with the same
// six-item request as src/plc/area_read.cpp, and a fixed document. Built and
// linked as a plain program (dynamic C++ runtime, stock Snap7), it is what any
// program doing this read pays; the sensor is measured against it.
//
//   floor ADDRESS [START BYTES DATABLOCK]     (defaults: 0 2 0)
//
// Exit code 0 when the inputs, outputs, merkers and data-block items were read,
// 1 otherwise, so the benchmark cannot time a failing read.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "plc/snap7_api.h"

namespace {

constexpr int item_count = 6;
// As in the sensor: every destination takes the largest item a reply can carry.
using Destinations = std::array<std::array<std::uint8_t, 65536>, item_count>;
Destinations destinations;

constexpr char document[] =
    "\r\n<Prtg>\r\n\r\n<Result><Channel>floor</Channel>\r\n<Value>0</Value></Result>\r\n\r\n"
    "<Text>floor</Text>\r\n\r\n</Prtg>\r\n\r\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 5) {
        std::fputs("usage: floor ADDRESS [START BYTES DATABLOCK]\n", stderr);
        return 2;
    }
    const int start = argc == 5 ? std::atoi(argv[2]) : 0;
    const int bytes = argc == 5 ? std::atoi(argv[3]) : 2;
    const int data_block = argc == 5 ? std::atoi(argv[4]) : 0;

    S7Object client = Cli_Create();
    Cli_SetConnectionType(client, 1);  // PG, as the example profile
    int result = Cli_ConnectTo(client, argv[1], 0, 2);
    int connected = 0;
    Cli_GetConnected(client, connected);
    bool ok = result == 0 && connected != 0;
    if (ok) {
        int requested = 0, negotiated = 0;
        Cli_GetPduLength(client, requested, negotiated);
        tm clock{};
        Cli_GetPlcDateTime(client, clock);
        std::array<TS7DataItem, item_count> items{{
            {S7AreaPE, S7WLByte, 0, 0, start, bytes, destinations[0].data()},
            {S7AreaPA, S7WLByte, 0, 0, start, bytes, destinations[1].data()},
            {S7AreaMK, S7WLByte, 0, 0, start, bytes, destinations[2].data()},
            {S7AreaTM, S7WLTimer, 0, 0, 0, 1, destinations[3].data()},
            {S7AreaCT, S7WLCounter, 0, 0, 0, 1, destinations[4].data()},
            {S7AreaDB, S7WLByte, 0, data_block, start, bytes, destinations[5].data()},
        }};
        result = Cli_ReadMultiVars(client, items.data(), item_count);
        // A data block the controller does not have fails that item only.
        ok = result == 0 && items[0].Result == 0 && items[1].Result == 0 && items[2].Result == 0 &&
             (data_block == 0 || items[5].Result == 0);
        Cli_Disconnect(client);
    }
    Cli_Destroy(client);
    if (!ok) {
        std::fprintf(stderr, "floor: read from %s failed (%d)\n", argv[1], result);
        return 1;
    }
    std::fputs(document, stdout);
    return 0;
}
