// The sensor document on standard output, in the run's output flavour. All
// formatting of the document lives here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace report {

enum class Flavour { Xml, Statistic, ConText };

// What the run has put into its document so far.
struct Document {
    Flavour flavour = Flavour::Xml;
    std::string text;  // written to standard output when the run ends
    bool error = false;
    std::int32_t channel_counter = 0;
    bool opened = false;  // the header is written
    bool ended = false;   // nothing may follow
};

// How a channel shows its value text: a 16-bit word whose values from 32768
// on are negative, a whole number as it is, or a floating-point number (in
// XML with PRTG's float flag).
enum class ValueShape { Word16, Whole, Float };

void document_header(Document& doc);
void channel_output(Document& doc, std::string_view channel_name, std::string_view value_text,
                    std::string_view unit_text, ValueShape shape = ValueShape::Word16);
void early_error_output(Document& doc, std::string_view message);
void document_error_output(Document& doc, std::string_view message);
// The error that ends a connected run: the document ends with it, without
// the footer.
void fatal_error_output(Document& doc, std::string_view message);
void closing_text_line(Document& doc, std::string_view text);
void document_footer(Document& doc);

// The error of a run that cannot go on: the early error output before the
// header, the fatal error output after it; nothing once the document is ended.
void failure_output(Document& doc, std::string_view message);

// A line outside any document (usage, version).
void plain_line(Document& doc, std::string_view line);

// Writes what the run has put into its document to standard output.
// Throws IoFailure when standard output cannot take it.
void flush_document(Document& doc);

// The channel name with " /\[]*():" replaced by "_".
std::string channel_key(std::string_view channel_name);

}  // namespace report
