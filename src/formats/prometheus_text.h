// Prometheus's text exposition format, for node_exporter's textfile
// collector: s7_up, s7_error with the cause when the run could not read, a
// gauge per value, the CPU's run state and the profile's limits. No sample
// carries a timestamp: the collector skips a whole file that has one.
#pragma once

#include "formats/output_format.h"

namespace formats {

// The collector wants LF, and the file to end with one.
inline constexpr FormatSettings prometheus_text_settings{.line_end = "\n", .exit_zero_when_delivered = true};

class PrometheusText final : public OutputFormat {
public:
    PrometheusText() : OutputFormat(prometheus_text_settings) {}

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
