// A scripted stand-in for the Snap7 client calls, for the paths a real
// controller cannot be made to take.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "plc/snap7_api.h"

namespace fake {

inline tm clock_record(int year, int month, int day, int hour, int minute, int second) {
    tm record{};
    record.tm_year = year - 1900;
    record.tm_mon = month - 1;
    record.tm_mday = day;
    record.tm_hour = hour;
    record.tm_min = minute;
    record.tm_sec = second;
    return record;
}

struct Script {
    std::vector<int> connect_to_results;  // one per Cli_ConnectTo; 0 once used up
    int connect_result = 0;               // Cli_Connect
    int get_connected_result = 0;
    int connected_flag = 1;  // after a Cli_ConnectTo that returned 0
    int iso_confirmed = -1;  // Cli_GetParam p_i32_IsoConfirmed; -1 refuses the parameter
    int error_text_result = 0;
    std::string error_text = " TCP : Connection refused";
    int requested_pdu = 480;
    int negotiated_pdu = 240;
    int clock_result = 0;
    tm clock = clock_record(2024, 1, 19, 14, 5, 33);
    bool clock_throws = false;
    int status_result = 0;  // Cli_GetPlcStatus
    int status = 0x08;      // the run state it gives when it succeeds
    int multi_read_result = 0;
    std::array<int, 6> item_results{};
    // The results of the first reads in turn, in place of the two above.
    std::vector<int> multi_read_results;
    std::vector<std::array<int, 6>> item_results_per_read;
    std::array<std::vector<std::uint8_t>, 6> item_bytes{};
    // The bytes of the first reads in turn, in place of item_bytes.
    std::vector<std::array<std::vector<std::uint8_t>, 6>> item_bytes_per_read;
};

struct Record {
    std::vector<std::string> calls;               // "Cli_ConnectTo 192.0.2.10 0 2", ...
    std::vector<TS7DataItem> items;               // as last passed to Cli_ReadMultiVars
    std::vector<std::vector<TS7DataItem>> reads;  // as passed to every Cli_ReadMultiVars
    int run_deadline_ms = 0;                      // as last set with Cli_SetParam
    int creates = 0;
    int destroys = 0;
};

// Clears script and record.
void reset();
Script& script();
const Record& record();
// How many recorded calls begin with prefix ("Cli_ConnectTo", ...).
int calls_of(const std::string& prefix);

}  // namespace fake
