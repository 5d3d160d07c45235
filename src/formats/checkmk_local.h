// A Checkmk local check: one service line for the run, with its state, and
// one per channel whose state Checkmk computes ("P") from the metric's levels,
// which come from the profile's limits.
#pragma once

#include "formats/output_format.h"

namespace formats {

inline constexpr FormatSettings checkmk_local_settings{0, "\n", false};

class CheckmkLocal final : public OutputFormat {
public:
    CheckmkLocal() : OutputFormat(checkmk_local_settings) {}
    // 0 for every document that went out: the agent shows the states in it.
    int exit_code(const document::Document& doc, int orderly_code) const override;

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
