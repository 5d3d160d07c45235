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

// The channel name as a key: " /\[]*():" replaced by "_".
std::string channel_key(std::string_view channel_name);

}  // namespace formats
