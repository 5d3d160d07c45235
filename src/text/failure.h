// The two kinds of failure that end a run with exit code 1.
#pragma once

#include <stdexcept>
#include <string>

// A number that does not parse where the run needs one; carries the text
// and, where known, where it stands ("profile line 2, SPS-Rack...") and what
// to write instead.
class ParseFailure : public std::runtime_error {
public:
    explicit ParseFailure(std::string text, std::string where = "", const std::string& hint = "")
        : std::runtime_error("not an integer: '" + text + "'" + (where.empty() ? "" : " (" + where + ")") +
                             (hint.empty() ? "" : " - " + hint)),
          text_(std::move(text)),
          where_(std::move(where)) {}
    // A text that is no number of another kind: what says what it is not
    // ("not a setting"), where also why.
    static ParseFailure described(const std::string& what, std::string text, std::string where) {
        const std::string message = what + ": '" + text + "' (" + where + ")";
        return ParseFailure(Described{}, message, std::move(text), std::move(where));
    }
    const std::string& text() const { return text_; }
    const std::string& where() const { return where_; }

private:
    struct Described {};
    ParseFailure(Described, const std::string& message, std::string text, std::string where)
        : std::runtime_error(message), text_(std::move(text)), where_(std::move(where)) {}

    std::string text_;
    std::string where_;
};

// An input or output error on a text file or on standard output.
class IoFailure : public std::runtime_error {
public:
    explicit IoFailure(const std::string& message) : std::runtime_error("I/O error: " + message) {}
};
