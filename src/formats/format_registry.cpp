/*
 * Holds one instance of each output format and a table pairing each with the name it is chosen by.
 * Lookups walk that table in order and return the first row whose name matches exactly.
 */
#include "formats/format_registry.h"

#include "formats/checkmk_local.h"
#include "formats/context_lines.h"
#include "formats/influx_lines.h"
#include "formats/json_document.h"
#include "formats/monitoring_plugin.h"
#include "formats/prometheus_text.h"
#include "formats/prtg_xml.h"
#include "formats/statistic_lines.h"
#include "formats/zabbix_discovery.h"

namespace formats {

namespace {

// Namespace-scope objects live for the whole program, so the references kept in the table stay
// valid.
const PrtgXml prtg_xml;
const StatisticLines statistic_lines;
const ContextLines context_lines;
const MonitoringPlugin monitoring_plugin;
const JsonDocument json_document;
const ZabbixDiscovery zabbix_discovery;
const PrometheusText prometheus_text;
const CheckmkLocal checkmk_local;
const InfluxLines influx_lines;

// A new format: its file, and one row here.
const RegisteredFormat formats[] = {
    {"prtg", prtg_xml},
    {"statistic", statistic_lines},
    {"context", context_lines},
    {"plugin", monitoring_plugin},
    {"json", json_document},
    {"zabbix-discovery", zabbix_discovery},
    {"prometheus", prometheus_text},
    {"checkmk", checkmk_local},
    {"influx", influx_lines},
};

}  // namespace

// The span views the static table itself, so callers see the rows in declaration order, "prtg"
// first.
std::span<const RegisteredFormat> registered_formats() { return formats; }

const RegisteredFormat* find_registered(std::string_view name) {
    // A linear scan with exact, case-sensitive comparison: "JSON" matches no row and gives
    // nullptr.
    for (const RegisteredFormat& row : formats)
        if (row.name == name) return &row;
    return nullptr;
}

const OutputFormat* find_format(std::string_view name) {
    // An unknown name yields nullptr, not a default format.
    const RegisteredFormat* row = find_registered(name);
    return row ? &row->format : nullptr;
}

}  // namespace formats
