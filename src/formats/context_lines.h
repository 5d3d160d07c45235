// "ConText." lines, for monitors that read them from a script.
#pragma once

#include <string>
#include <string_view>

#include "formats/output_format.h"

namespace formats {

inline constexpr FormatSettings context_lines_settings{0, "\r\n", false};

class ContextLines final : public OutputFormat {
public:
    ContextLines() : OutputFormat(context_lines_settings) {}

private:
    std::string document_text(const document::Document& doc) const override;
};

// The channel name as a ConText line names it: " /\[]*():" replaced by "_".
std::string context_name(std::string_view channel_name);

}  // namespace formats
