// The two kinds of failure that end a run with exit code 1.
#pragma once

#include <stdexcept>
#include <string>

// A number that does not parse where the run needs one; carries the text.
class ParseFailure : public std::runtime_error {
public:
    explicit ParseFailure(std::string text)
        : std::runtime_error("not an integer: '" + text + "'"), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// An input or output error on a text file or on standard output.
class IoFailure : public std::runtime_error {
public:
    explicit IoFailure(const std::string& message) : std::runtime_error("I/O error: " + message) {}
};
