// The output formats: each renders a gathered document in the shape one kind
// of monitor reads, and says how it is shaped (its channel cap, its line end)
// and what it takes from the command line. The registry (format_registry.h)
// names them; the program's format is a start-up setting.
#pragma once

#include <string>
#include <string_view>

#include "document/document.h"

namespace formats {

struct FormatSettings {
    // The channels a document shows at most, the first ones; 0: all.
    int channel_cap = 0;
    std::string_view line_end = "\r\n";
    // Options before the profile name, as monitors pass them to a plugin:
    // -h, -V and -t SECONDS. Such a monitor kills the plugin after its own
    // time-out, so -t may shorten the run time limit, never lengthen it.
    bool takes_options = false;
    // Lines for a person (warnings, hints) go into the document instead of
    // standard error: a monitor that merges standard error into the output
    // (Icinga 2) would show them before the status line.
    bool notes_in_document = false;
    // Exit code 0 whenever the document went out whole, also for a run that
    // could not read: its reader (a monitor that drops the output of a
    // command that fails, a file) reads the state from the document.
    bool exit_zero_when_delivered = false;
};

class OutputFormat {
public:
    explicit OutputFormat(const FormatSettings& settings) : settings_(settings) {}
    virtual ~OutputFormat() = default;
    const FormatSettings& settings() const { return settings_; }
    // The whole document as standard output takes it, its channels past the
    // cap left out; plain lines (help, version) alone when it has them.
    std::string render(const document::Document& doc) const;
    // How many of the document's channels are past the cap: render leaves
    // them out.
    int channels_left_out(const document::Document& doc) const;
    // The process's exit code, from the code of the run's end (0 for an
    // orderly end, 1 for the failure exit).
    virtual int exit_code(const document::Document& doc, int orderly_code) const {
        return settings_.exit_zero_when_delivered && doc.delivered ? 0 : orderly_code;
    }

private:
    virtual std::string document_text(const document::Document& doc) const = 0;
    FormatSettings settings_;
};

// Appends the line and the line end.
void append_line(std::string& out, std::string_view line, std::string_view line_end);

}  // namespace formats
