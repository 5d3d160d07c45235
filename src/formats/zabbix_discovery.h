// Zabbix low-level discovery: one row of macros per channel, from which a
// discovery rule makes an item (and its triggers) per value of the run.
#pragma once

#include "formats/output_format.h"

namespace formats {

inline constexpr FormatSettings zabbix_discovery_settings{0, "\n", false};

class ZabbixDiscovery final : public OutputFormat {
public:
    ZabbixDiscovery() : OutputFormat(zabbix_discovery_settings) {}
    // 0 for every document that went out, as for the JSON document.
    int exit_code(const document::Document& doc, int orderly_code) const override;

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
