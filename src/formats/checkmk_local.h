// A Checkmk local check: one service line for the run, with its state, and
// one per channel whose state Checkmk computes ("P") from the metric's levels,
// which come from the profile's limits.
#pragma once

#include "formats/output_format.h"

namespace formats {

inline constexpr FormatSettings checkmk_local_settings{.line_end = "\n", .exit_zero_when_delivered = true};

class CheckmkLocal final : public OutputFormat {
public:
    CheckmkLocal() : OutputFormat(checkmk_local_settings) {}

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
