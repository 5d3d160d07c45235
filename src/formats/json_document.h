// One JSON object for monitors that take values by JSONPath (a Zabbix master
// item and its dependent items): the controller, the selection, the state as
// the monitoring plugin decides it, the closing or error text, the channels
// and "values", each channel's value under its key.
#pragma once

#include "formats/output_format.h"

namespace formats {

// One line; JSON parsers take any line end, Unix tools expect LF.
inline constexpr FormatSettings json_document_settings{.line_end = "\n", .exit_zero_when_delivered = true};

class JsonDocument final : public OutputFormat {
public:
    JsonDocument() : OutputFormat(json_document_settings) {}

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
