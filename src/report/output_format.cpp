#include "report/output_format.h"

#include "platform/platform.h"
#include "report/context_lines.h"
#include "report/monitoring_plugin.h"
#include "report/prtg_xml.h"
#include "report/statistic_lines.h"
#include "text/failure.h"

namespace report {

const OutputFormat& output_format(Flavour flavour) {
    static const PrtgXml xml;
    static const StatisticLines statistic;
    static const ContextLines context;
    static const MonitoringPlugin plugin;
    switch (flavour) {
        case Flavour::Xml: return xml;
        case Flavour::Statistic: return statistic;
        case Flavour::ConText: return context;
        case Flavour::Plugin: return plugin;
    }
    return xml;
}

void flush_document(Document& doc, const OutputFormat& format) {
    if (doc.written) return;
    doc.written = true;
    const std::string text = format.render(doc);
    if (text.empty()) return;
    if (!platform::write_stdout(text.data(), text.size())) throw IoFailure("cannot write to standard output");
}

void append_line(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n");
}

std::string OutputFormat::render(const Document& doc) const {
    if (doc.plain_lines.empty()) return document_text(doc);
    std::string out;
    for (const std::string& line : doc.plain_lines) {
        out += line;
        out += line_end();
    }
    return out;
}

}  // namespace report
