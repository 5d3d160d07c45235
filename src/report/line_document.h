// What the two line formats share: everything but the lines of a channel.
#pragma once

#include <functional>
#include <string>

#include "report/document.h"

namespace report {

// The document as comment lines ("# Error: ...", "# closing text") around
// the channel lines that channel_lines appends; the channels are counted
// from 1.
std::string line_document(const Document& doc,
                          const std::function<void(std::string& out, const Channel&, int count)>& channel_lines);

}  // namespace report
