// The "DMP " lines that show the bytes of an area in the trace.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "trace/trace_log.h"

namespace trace {

// The bytes, 16 to a line, as hex pairs: the "DMP " lines without time stamps.
std::vector<std::string> dump_lines(std::span<const std::uint8_t> bytes);
// Traces those lines.
void dump_bytes(TraceLog& log, std::span<const std::uint8_t> bytes);

// Up to count bytes from offset as hex pairs without separators; only the
// bytes the span holds.
std::string hex_text(std::span<const std::uint8_t> bytes, std::int64_t offset, std::int64_t count);

}  // namespace trace
