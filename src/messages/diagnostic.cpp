#include "messages/diagnostic.h"

#include <string>

#include "platform/platform.h"

namespace messages {

void diagnostic(std::string_view program, std::string_view text) {
    // CR LF like every other line the program writes, on every platform.
    const std::string line = std::string(program) + ": " + std::string(text) + "\r\n";
    platform::write_stderr(line.data(), line.size());
}

}  // namespace messages
