// InfluxDB's line protocol, as Telegraf's exec input reads it with
// data_format = "influx": a line "s7" per channel and a line "s7_run" for the
// run, without timestamps (Telegraf stamps them).
#pragma once

#include "formats/output_format.h"

namespace formats {

inline constexpr FormatSettings influx_lines_settings{.line_end = "\n", .exit_zero_when_delivered = true};

class InfluxLines final : public OutputFormat {
public:
    InfluxLines() : OutputFormat(influx_lines_settings) {}

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
