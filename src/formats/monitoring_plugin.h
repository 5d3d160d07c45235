// The output of a monitoring plugin (Nagios, Icinga, Naemon, Checkmk's MRPE,
// Telegraf's nagios format): a status line with performance data, a line per
// channel beyond a limit, and the state as the exit code.
#pragma once

#include "formats/output_format.h"

namespace formats {

// Nagios keeps a CR inside the performance data it stores: lines end in LF.
inline constexpr FormatSettings monitoring_plugin_settings{
    .channel_cap = 0, .line_end = "\n", .takes_options = true, .notes_in_document = true};

class MonitoringPlugin final : public OutputFormat {
public:
    MonitoringPlugin() : OutputFormat(monitoring_plugin_settings) {}
    // 0 OK, 1 WARNING, 2 CRITICAL; 3 UNKNOWN for every run that could not
    // read, for help and version, and for the failure exit.
    int exit_code(const document::Document& doc, int orderly_code) const override;

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
