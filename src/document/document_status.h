// What a monitor makes of a whole document: one state and the text that
// says why, the same for every format that shows them.
#pragma once

#include <string>

#include "document/channel_state.h"
#include "document/document.h"

namespace document {

// The error that kept the run from reading, if there is one.
const std::string* first_error(const Document& doc);

// The cause of that error; Other without one.
ErrorCause first_error_cause(const Document& doc);

// Unknown for a document with an error or without its orderly end; else the
// worst state of its channels.
State document_state(const Document& doc);

// The first error, else the closing text; trimmed.
std::string status_text(const Document& doc);

}  // namespace document
