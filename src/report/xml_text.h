// Text for PRTG's XML parser: profiles are written on Windows probes, often
// in their code page, while the document must be well-formed UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace report {

// The bytes as escaped UTF-8: valid UTF-8 passes unchanged, every other byte
// is read as Windows-1252; "&", "<" and ">" are escaped, and characters
// XML 1.0 does not allow (control characters but tab, line feed and carriage
// return; U+FFFE, U+FFFF; bytes Windows-1252 leaves undefined) become U+FFFD.
std::string xml_text(std::string_view bytes);
// The same, appended to out.
void append_xml_text(std::string& out, std::string_view bytes);

}  // namespace report
