// Zabbix low-level discovery: one row of macros per channel, from which a
// discovery rule makes an item (and its triggers) per value of the run.
#pragma once

#include "formats/output_format.h"

namespace formats {

inline constexpr FormatSettings zabbix_discovery_settings{.line_end = "\n", .exit_zero_when_delivered = true};

class ZabbixDiscovery final : public OutputFormat {
public:
    ZabbixDiscovery() : OutputFormat(zabbix_discovery_settings) {}

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
