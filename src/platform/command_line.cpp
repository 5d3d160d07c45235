#include "platform/platform.h"

namespace platform {

namespace {

bool is_separator(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::vector<std::string> split_command_line(std::string_view raw) {
    std::vector<std::string> words;
    std::size_t i = 0;
    const std::size_t n = raw.size();
    for (;;) {
        // Separators and empty quote pairs before an argument are skipped.
        for (;;) {
            while (i < n && is_separator(raw[i])) ++i;
            if (i + 1 < n && raw[i] == '"' && raw[i + 1] == '"') {
                i += 2;
                continue;
            }
            break;
        }
        if (i >= n) break;
        std::string word;
        while (i < n && !is_separator(raw[i])) {
            if (raw[i] == '"') {
                ++i;
                while (i < n && raw[i] != '"') word += raw[i++];
                if (i < n) ++i;
            } else {
                word += raw[i++];
            }
        }
        // An argument that comes out empty ends the list.
        if (word.empty()) break;
        words.push_back(std::move(word));
    }
    if (!words.empty()) words.erase(words.begin());
    return words;
}

}  // namespace platform
