// "ConText." lines, for monitors that read them from a script.
#pragma once

#include <string>
#include <string_view>

#include "report/output_format.h"

namespace report {

class ContextLines final : public OutputFormat {
private:
    std::string document_text(const Document& doc) const override;
};

// The channel name as a key: " /\[]*():" replaced by "_".
std::string channel_key(std::string_view channel_name);

}  // namespace report
