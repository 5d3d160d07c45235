// The document written out at the run's end.
#pragma once

#include <string>

#include "document/document.h"
#include "formats/output_format.h"

namespace run {

// Renders the document and writes it out, once: to standard output, or with
// a file named to that file, replacing it whole (help and the version still
// go to standard output). Throws IoFailure when its output cannot take it.
void flush_document(document::Document& doc, const formats::OutputFormat& format, const std::string& file = {});

}  // namespace run
