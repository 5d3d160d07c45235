// "Message."/"Statistic." lines, for monitors that read them from a script.
#pragma once

#include "report/output_format.h"

namespace report {

// The monitors that read these lines take at most this many channels.
inline constexpr int statistic_channel_limit = 10;

class StatisticLines final : public OutputFormat {
public:
    int channel_limit() const override { return statistic_channel_limit; }

private:
    std::string document_text(const Document& doc) const override;
};

}  // namespace report
