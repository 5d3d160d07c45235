/*
 * Builds the whole line first, then hands it to write_stderr in a single call.
 */
#include "messages/diagnostic.h"

#include <string>

#include "platform/platform.h"

namespace messages {

void diagnostic(std::string_view program, std::string_view text, std::string_view line_end) {
    const std::string line = std::string(program) + ": " + std::string(text) + std::string(line_end);
    platform::write_stderr(line.data(), line.size());
}

}  // namespace messages
