// Reads a trace file back as its messages, without the time stamps.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

inline std::vector<std::string> trace_messages(const std::string& file_bytes) {
    std::vector<std::string> messages;
    std::size_t at = 0;
    while (at < file_bytes.size()) {
        const std::size_t end = file_bytes.find("\r\n", at);
        const std::string line = file_bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // "hh:mm:ss " stands before every message.
        messages.push_back(line.size() >= 9 ? line.substr(9) : "<short line: " + line + ">");
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return messages;
}
