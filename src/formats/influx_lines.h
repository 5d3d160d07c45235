// InfluxDB's line protocol, as Telegraf's exec input reads it with
// data_format = "influx": a line "s7" per channel and a line "s7_run" for the
// run, without timestamps (Telegraf stamps them).
#pragma once

#include "formats/output_format.h"

namespace formats {

inline constexpr FormatSettings influx_lines_settings{0, "\n", false};

class InfluxLines final : public OutputFormat {
public:
    InfluxLines() : OutputFormat(influx_lines_settings) {}
    // 0 for every document that went out: Telegraf drops the output of a
    // command that fails, and "s7_run" says whether the run read.
    int exit_code(const document::Document& doc, int orderly_code) const override;

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
