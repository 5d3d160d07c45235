// Bytes to hex text and dump lines; hex text to word values, units and names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "report/trace_log.h"

namespace report {

// The hex text of the bytes (two digits each, no separators); the bytes are
// traced, 16 to a line.
std::string dump(TraceLog& log, std::span<const std::uint8_t> bytes);

// The "DMP " lines of a dump, without time stamps.
std::string dump_line_text(std::span<const std::uint8_t> bytes);

// Four hex digits (after an optional "$") to 0..65535; 0 for any other length.
int hex_word_parse(std::string_view text);

struct DecodedWord {
    std::int32_t value = 0;
    std::string unit;
    std::string display_name;
};

// The word whose first hex digit stands at hex_position (1-based) in hex_text,
// typed by its name text and by the parameter line's override.
DecodedWord decode_word(std::string_view name_text, std::string_view parameter_line, std::int64_t hex_position,
                        std::string_view hex_text);

}  // namespace report
