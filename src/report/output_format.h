// The output formats: each renders a gathered document in the shape one kind
// of monitor reads. The program's format is a start-up setting.
#pragma once

#include <string>

#include "report/document.h"

namespace report {

enum class Flavour { Xml, Statistic, ConText, Plugin };

class OutputFormat {
public:
    virtual ~OutputFormat() = default;
    // The whole document as standard output takes it; plain lines (help,
    // version) alone when it has them.
    std::string render(const Document& doc) const;
    // The process's exit code, from the code of the run's end (0 for an
    // orderly end, 1 for the failure exit).
    virtual int exit_code(const Document&, int orderly_code) const { return orderly_code; }
    virtual std::string_view line_end() const { return "\r\n"; }
    // The channels a document shows at most, the first ones; 0: all.
    virtual int channel_limit() const { return 0; }

private:
    virtual std::string document_text(const Document& doc) const = 0;
};

const OutputFormat& output_format(Flavour flavour);

// Renders the document and writes it to standard output, once.
// Throws IoFailure when standard output cannot take it.
void flush_document(Document& doc, const OutputFormat& format);

// Appends the line and CR LF.
void append_line(std::string& out, std::string_view line);

}  // namespace report
