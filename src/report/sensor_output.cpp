#include "report/sensor_output.h"

#include "plc/snap7_api.h"
#include "report/trace_log.h"
#include "run/run_state.h"
#include "text/failure.h"
#include "text/text.h"

namespace {

void line(RunState& run, std::string_view text) {
    run.document.append(text);
    run.document.append("\r\n");
}

// The monitor parses the XML flavour as XML: a bare "&" or "<" in a name or
// message would make the whole document unreadable for it.
std::string xml_escaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

bool is_xml(const RunState& run) { return run.flavour == Flavour::Xml; }

// Values of 32768 and more are 16-bit words to be read as negative numbers.
std::string signed_value(std::string_view value_text) {
    const std::int32_t v = text::parse_integer(value_text);
    return v >= 32768 ? text::decimal_text(static_cast<std::int64_t>(v) - 65536) : std::string(value_text);
}

void error_lines(RunState& run, std::string_view message) {
    const std::string m = text::trimmed(message);
    if (is_xml(run)) {
        line(run, "<Error>1</Error>");
        line(run, "<Text>" + xml_escaped(m) + "</Text>");
        line(run, "");
    } else {
        line(run, "# Error: " + m);
    }
}

}  // namespace

std::string channel_key(std::string_view channel_name) {
    std::string key(channel_name);
    for (char& c : key)
        if (std::string_view(" /\\[]*():").find(c) != std::string_view::npos) c = '_';
    return key;
}

void document_header(RunState& run) {
    if (!is_xml(run)) return;
    line(run, "");
    line(run, "<Prtg>");
}

void channel_output(RunState& run, std::string_view channel_name, std::string_view value_text,
                    std::string_view unit_text) {
    ++run.channel_counter;
    const std::string value = signed_value(value_text);
    const std::string unit = unit_text.empty() ? std::string("#") : std::string(unit_text);
    switch (run.flavour) {
        case Flavour::Xml:
            line(run, "");
            line(run, "<Result><Channel>" + xml_escaped(channel_name) + "</Channel>");
            if (!unit_text.empty()) {
                line(run, "<Unit>Custom</Unit>");
                line(run, "<CustomUnit>" + xml_escaped(unit_text) + "</CustomUnit>");
            }
            line(run, "<Value>" + value + "</Value></Result>");
            break;
        case Flavour::Statistic:
            if (run.channel_counter > 10) return;
            line(run, "Message." + std::string(channel_name) + ": " + std::string(channel_name) + " (" + unit + ")");
            line(run, "Statistic." + std::string(channel_name) + ": " + value);
            line(run, "");
            break;
        case Flavour::ConText:
            line(run, "ConText." + channel_key(channel_name) + " " + value + ", <" + std::string(channel_name) + " (" +
                          unit + ")>");
            break;
    }
}

void early_error_output(RunState& run, std::string_view message) {
    if (!is_xml(run)) {
        line(run, message);
        return;
    }
    line(run, "<Prtg>");
    line(run, "");
    line(run, "<Error>1</Error>");
    line(run, "<Text>" + xml_escaped(text::trimmed(message)) + "</Text>");
    line(run, "");
    line(run, "</Prtg>");
}

void document_error_output(RunState& run, std::string_view message) {
    run.error = true;
    error_lines(run, message);
}

void fatal_error_output(RunState& run, std::string_view message) {
    run.error = true;
    trace(run, "SPS " + std::string(message));
    error_lines(run, message);
    if (is_xml(run)) line(run, "</Prtg>");
    Cli_Disconnect(run.client.handle());
    trace(run, "SPS Ending Connection...");
    run.client.destroy();
    close_trace_log(run);
}

void closing_text_line(RunState& run, std::string_view text) {
    const std::string t = text::trimmed(text);
    if (is_xml(run)) {
        line(run, "");
        line(run, "<Text>" + xml_escaped(t) + "</Text>");
    } else {
        line(run, "# " + t);
    }
}

void document_footer(RunState& run) {
    line(run, "");
    if (!is_xml(run)) return;
    line(run, "</Prtg>");
    line(run, "");
}

void plain_line(RunState& run, std::string_view text) { line(run, text); }

void flush_document(RunState& run) {
    if (run.document.empty()) return;
    const bool ok = platform::write_stdout(run.document.data(), run.document.size());
    run.document.clear();
    if (!ok) throw IoFailure("cannot write to standard output");
}
