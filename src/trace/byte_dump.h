// The "DMP " lines that show the bytes of an area in the trace.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "trace/trace_log.h"

namespace trace {

// Traces the bytes, 16 to a line, as hex pairs.
void dump_bytes(TraceLog& log, std::span<const std::uint8_t> bytes);

// The "DMP " lines of a dump, without time stamps.
std::string dump_line_text(std::span<const std::uint8_t> bytes);

// Up to count bytes from offset as hex pairs without separators; only the
// bytes the span holds.
std::string hex_text(std::span<const std::uint8_t> bytes, std::int64_t offset, std::int64_t count);

}  // namespace trace
