// The one record of a run: every field the phases read and write.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "plc/s7_client.h"

enum class Flavour { Xml, Statistic, ConText };

enum class NameTable { Input = 0, Output = 1, Merker = 2, DataBlock = 3 };

inline constexpr int name_table_size = 128;

// Every run ends within this time, whatever the controller does: PRTG stops
// waiting for an EXE sensor after 60 s by default and then shows nothing.
inline constexpr std::chrono::seconds run_time_limit{30};
using NameTables = std::array<std::array<std::string, name_table_size>, 4>;

struct RunState {
    // Start-up settings.
    std::string version = "3.3";
    std::string program_name = "Brimtoquel";
    std::string version_date = "18.01.24";
    Flavour flavour = Flavour::Xml;
    std::string base_directory;

    // Parameter line and what it selects.
    std::string parameter_line;
    std::string profile_path;
    std::string area_prefix;
    std::int32_t data_block = 0;
    std::string selection_token;
    std::int32_t start_address = 0;
    std::int32_t word_count = 0;
    bool overview = false;
    // Twice the word count; 64-bit so that no count from the command line can
    // overflow it.
    std::int64_t byte_count = 0;
    std::string area_token;

    // Profile settings.
    std::string controller_address, rack_text, slot_text, controller_type;
    std::string local_tsap_text, remote_tsap_text;
    std::uint16_t connection_type = 1;
    std::string description, profile_label;
    NameTables names;

    // Limits of the run. Snap7's waits end shortly before the deadline, so that
    // a controller that answers too slowly still gets its document.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    unsigned retry_pause_ms = 2000;

    // Connection values.
    std::string connection_address;
    std::int32_t rack = 0;
    std::int32_t slot = 2;
    TS7Client client;

    // Reporting.
    bool error = false;
    std::int32_t channel_counter = 0;
    std::string hex_text;
    std::string document;  // standard output, written out when the run ends

    bool trace_on = false;
    platform::TraceFile trace_file;
    std::string trace_buffer;  // lines not yet written to the trace file
};
