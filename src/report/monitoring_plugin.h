// The output of a monitoring plugin (Nagios, Icinga, Naemon, Checkmk's MRPE,
// Telegraf's nagios format): a status line with performance data, a line per
// channel beyond a limit, and the state as the exit code.
#pragma once

#include "report/output_format.h"

namespace report {

class MonitoringPlugin final : public OutputFormat {
public:
    // 0 OK, 1 WARNING, 2 CRITICAL; 3 UNKNOWN for every run that could not
    // read, for help and version, and for the failure exit.
    int exit_code(const Document& doc, int orderly_code) const override;
    // Nagios keeps a CR inside the performance data it stores.
    std::string_view line_end() const override { return "\n"; }

private:
    std::string document_text(const Document& doc) const override;
};

}  // namespace report
