// "Message."/"Statistic." lines, for monitors that read them from a script.
#pragma once

#include "formats/output_format.h"

namespace formats {

// The monitors that read these lines take at most 10 channels.
inline constexpr FormatSettings statistic_lines_settings{10, "\r\n", false};

class StatisticLines final : public OutputFormat {
public:
    StatisticLines() : OutputFormat(statistic_lines_settings) {}

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
