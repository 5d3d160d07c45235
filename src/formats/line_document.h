// What the two line formats share: everything but the lines of a channel.
#pragma once

#include <functional>
#include <string>

#include "document/document.h"

namespace formats {

// The document as comment lines ("# Error: ...", "# closing text") around
// the channel lines that append_channel appends, each line ending in line_end.
std::string line_document(const document::Document& doc, std::string_view line_end,
                          const std::function<void(std::string& out, const document::Channel&)>& append_channel);

}  // namespace formats
