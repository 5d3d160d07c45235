// One JSON object for monitors that take values by JSONPath (a Zabbix master
// item and its dependent items): the controller, the selection, the state as
// the monitoring plugin decides it, the closing or error text, the channels
// and "values", each channel's value under its key.
#pragma once

#include "formats/output_format.h"

namespace formats {

// One line; JSON parsers take any line end, Unix tools expect LF.
inline constexpr FormatSettings json_document_settings{0, "\n", false};

class JsonDocument final : public OutputFormat {
public:
    JsonDocument() : OutputFormat(json_document_settings) {}
    // 0 for every document that went out: the monitor reads the state from
    // it, not from the exit code.
    int exit_code(const document::Document& doc, int orderly_code) const override;

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
