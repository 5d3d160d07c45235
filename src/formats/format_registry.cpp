#include "formats/format_registry.h"

#include "formats/context_lines.h"
#include "formats/monitoring_plugin.h"
#include "formats/prtg_xml.h"
#include "formats/statistic_lines.h"

namespace formats {

namespace {

const PrtgXml prtg_xml;
const StatisticLines statistic_lines;
const ContextLines context_lines;
const MonitoringPlugin monitoring_plugin;

struct RegisteredFormat {
    std::string_view name;
    const OutputFormat& format;
};

// A new format: its file, and one row here.
const RegisteredFormat formats[] = {
    {"prtg", prtg_xml},
    {"statistic", statistic_lines},
    {"context", context_lines},
    {"plugin", monitoring_plugin},
};

}  // namespace

const OutputFormat* find_format(std::string_view name) {
    for (const RegisteredFormat& row : formats)
        if (row.name == name) return &row.format;
    return nullptr;
}

}  // namespace formats
